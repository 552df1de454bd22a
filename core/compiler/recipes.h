#pragma once
// The compile recipe of every product code: the parameter reader, the table
// files, the blocks and sections of each image and the bank files written
// from the images. A new variant is a new row of the recipe table.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/project_files.h"
#include "compiler/parameter_readers.h"
#include "compiler/record_layout.h"
#include "compiler/sections.h"
#include "compiler/snmp_map.h"

namespace braidor::compiler {

// Images A to D; the M-Bus variants use the same four slots as their M-Bus
// images 0 to 3.
inline constexpr std::size_t kImageCount = 4;
inline constexpr int kImageA = 0, kImageB = 1, kImageC = 2, kImageD = 3;

// When a part or a table file belongs to the compile.
enum class SnmpCondition { always, variable_map, fixed_map };

// One piece of an image, appended after the previous one.
struct ImagePart {
    enum class Kind { block, section, byte };
    Kind kind = Kind::block;
    RecordId record = RecordId::main;          // block
    SectionKind section = SectionKind::snmp_trap;  // section
    std::uint8_t byte = 0;                     // byte
    SnmpCondition when = SnmpCondition::always;
};

struct TableRead {
    app::ProjectFile file;
    SnmpCondition when = SnmpCondition::always;
};

struct WriteStep {
    std::string_view file;
    int image;
    bool first_block_only = false;  // the file is the first 2048 bytes of the image
};

struct Recipe {
    std::vector<int> product_codes;
    ParameterGroup group;
    SnmpMapRule snmp_map = SnmpMapRule::none;
    std::vector<TableRead> tables;
    // Sections whose contents live inside the parameter blocks (run before
    // the images are built).
    std::vector<SectionKind> record_sections;
    std::array<std::vector<ImagePart>, kImageCount> images;
    std::vector<WriteStep> writes;
};

std::span<const Recipe> recipes();
// The recipe of a product code; nullptr for a code without one.
const Recipe* recipe_for(int product_code);

}  // namespace braidor::compiler

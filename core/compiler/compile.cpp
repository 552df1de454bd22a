/*
 * Runs one compile: it picks the recipe for a product code, loads the parameter file and the table
 * files the recipe lists, lets the record sections fill the records, builds each image from its
 * parts and cuts the images into bank files. While an image is built, each parameter block is
 * reserved as zero bytes; it is written only after every section of every image has run, because
 * sections set counts in the records as they encode. Whether the SNMP map is variable is decided
 * once from the parameters and filters both table reads and image parts. write_bank_files writes
 * each file atomically into one folder.
 */
#include "compiler/compile.h"

#include <array>
#include <system_error>

#include "common/atomic_file.h"
#include "compiler/build_state.h"
#include "compiler/parameter_block.h"
#include "compiler/recipes.h"

namespace braidor::compiler {
namespace {

// Example: a fixed_map part or table read is skipped when the map is variable.
bool applies(SnmpCondition when, bool variable_map) {
    switch (when) {
    case SnmpCondition::always:
        return true;
    case SnmpCondition::variable_map:
        return variable_map;
    case SnmpCondition::fixed_map:
        return !variable_map;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

Status load_tables(const Recipe& recipe, const app::ProjectFiles& files, BuildState& state) {
    for (const TableRead& read : recipe.tables) {
        if (!applies(read.when, state.snmp_map_variable)) continue;
        const auto path = files.path(read.file);
        // A file with no path is skipped without error; the first load failure ends the loop.
        if (!path) continue;
        if (Status loaded = state.tables.load(read.file, *path); !loaded) return loaded;
    }
    return Status::success();
}

// A block waiting for the final records: blocks are written after every
// section has set its counts, wherever the block stands in its image.
struct PendingBlock {
    std::size_t image;
    std::size_t offset;
    RecordId record;
};

Result<std::array<ByteBuffer, kImageCount>> build_images(const Recipe& recipe, BuildState& state) {
    std::array<ByteBuffer, kImageCount> images;
    std::vector<PendingBlock> blocks;
    for (std::size_t i = 0; i < kImageCount; ++i) {
        ByteBuffer& image = images[i];
        for (const ImagePart& part : recipe.images[i]) {
            if (!applies(part.when, state.snmp_map_variable)) continue;
            switch (part.kind) {
            case ImagePart::Kind::block:
                // Records the block's offset before reserving its kBlockSize zero bytes, so later
                // parts land after it.
                blocks.push_back({i, image.size(), part.record});
                image.append_fill(kBlockSize, 0);
                break;
            case ImagePart::Kind::byte:
                image.append_u8(part.byte);
                break;
            case ImagePart::Kind::section:
                if (Status encoded = section_slot(part.section).encode(state, image); !encoded)
                    return encoded.failure();
                break;
            }
        }
    }
    // Runs after all images are built, so a block sees counts set by sections of any image,
    // including later ones.
    for (const PendingBlock& block : blocks) write_block(images[block.image], block.offset, state.records, block.record);
    return images;
}

}  // namespace

Result<std::vector<BankFile>> build_bank_files(int product_code, const app::ProjectFiles& files) {
    const Recipe* recipe = recipe_for(product_code);
    if (recipe == nullptr) return Failure{-1, "No compile recipe for product code " + std::to_string(product_code)};
    if (files.folder().empty()) return Failure{-1, "No configuration is open"};

    BuildState state(product_code);
    auto parameters = ParameterSource::load(files.parameter_file());
    if (!parameters) return parameters.failure();
    state.parameters = std::move(*parameters);
    // Decided before the tables load, because load_tables filters on it.
    state.snmp_map_variable = snmp_map_variable(recipe->snmp_map, state.parameters);

    if (Status read = read_parameters(recipe->group, state); !read) return read.failure();
    if (Status loaded = load_tables(*recipe, files, state); !loaded) return loaded.failure();
    ByteBuffer unused;
    // Record sections encode into a throwaway buffer; only their record writes are kept.
    for (SectionKind kind : recipe->record_sections)
        if (Status filled = section_slot(kind).encode(state, unused); !filled) return filled.failure();

    auto images = build_images(*recipe, state);
    if (!images) return images.failure();
    // An image that goes whole into one bank file only is handed over, not copied.
    std::array<int, kImageCount> uses{};
    for (const WriteStep& step : recipe->writes) ++uses[static_cast<std::size_t>(step.image)];
    std::vector<BankFile> bank_files;
    for (const WriteStep& step : recipe->writes) {
        ByteBuffer& image = (*images)[static_cast<std::size_t>(step.image)];
        // Only an image used once, and whole, is moved out with take; every other image is copied,
        // so a later step still sees its bytes.
        if (uses[static_cast<std::size_t>(step.image)] == 1 && !step.first_block_only) {
            bank_files.push_back({std::string(step.file), image.take()});
            continue;
        }
        const auto bytes = image.bytes();
        // Keeps at most kBlockSize bytes, or fewer when the image is shorter.
        const std::size_t length = step.first_block_only ? std::min(bytes.size(), kBlockSize) : bytes.size();
        bank_files.push_back({std::string(step.file), {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)}});
    }
    return bank_files;
}

Result<std::vector<WrittenBankFile>> write_bank_files(const std::filesystem::path& folder,
                                                      const std::vector<BankFile>& bank_files) {
    std::error_code ec;
    // The creation error is ignored; the is_directory check decides, so an existing folder also
    // passes.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return Failure{-1, "Cannot create the bank file folder " + folder.string()};
    std::vector<WrittenBankFile> written;
    for (const BankFile& bank : bank_files) {
        const std::filesystem::path path = folder / bank.name;
        const std::string_view bytes(reinterpret_cast<const char*>(bank.bytes.data()), bank.bytes.size());
        // Stops at the first failing file; files written before it stay on disk.
        if (Status status = write_file_atomically(path, bytes); !status) return status.failure();
        written.push_back({bank.name, path, bank.bytes.size()});
    }
    return written;
}

Result<std::vector<WrittenBankFile>> compile_project(int product_code, const app::ProjectFiles& files) {
    auto built = build_bank_files(product_code, files);
    if (!built) return built.failure();
    return write_bank_files(files.bin(), *built);
}

}  // namespace braidor::compiler

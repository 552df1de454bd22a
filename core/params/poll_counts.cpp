/*
 * Turns the row counts of a project's mapping tables into the number of enable-bit bytes per table
 * family. kCounts links each member of PollCounts to the product codes that use it and to the
 * files and sections whose rows it sums; count_polls walks that list for one product code and
 * leaves the other members at zero.
 */
#include "params/poll_counts.h"

#include <algorithm>
#include <span>

#include <pugixml.hpp>

#include "app/project_files.h"
#include "common/xml_file.h"

namespace braidor::params {
namespace {

using app::ProjectFile;

struct RowSource {
    ProjectFile file;
    const char* section;  // the element under the root that holds the rows
};

struct PollCount {
    // The PollCounts member that receives this count.
    int PollCounts::*count;
    std::span<const int> product_codes;
    std::span<const RowSource> sources;
};

constexpr int kModbusCodes[] = {4, 25};
constexpr RowSource kModbusSources[] = {
    {ProjectFile::ModbusMSetAccess, "Modbus_Read"},
    {ProjectFile::ModbusMSetAccess, "Modbus_Write"},
};
constexpr int kCanCodes[] = {0};
constexpr RowSource kCanSources[] = {
    {ProjectFile::CanRecFrames, "Receive_Frames"},
    {ProjectFile::CanSendFrames, "Send_Frames"},
};
constexpr PollCount kCounts[] = {
    {&PollCounts::modbus, kModbusCodes, kModbusSources},
    {&PollCounts::can, kCanCodes, kCanSources},
};

int count_rows(const std::filesystem::path& file, const char* section) {
    pugi::xml_document doc;
    if (load_xml_file(file, doc).state != XmlLoadState::ok) return 0;
    int rows = 0;
    // Only elements named row directly under the section element are counted.
    for (pugi::xml_node row : document_root(doc).child(section).children("row")) {
        (void)row;
        ++rows;
    }
    return rows;
}

}  // namespace

PollCounts count_polls(int product_code, const std::filesystem::path& project_folder) {
    PollCounts counts;
    const app::ProjectFiles files(product_code, project_folder);
    for (const PollCount& count : kCounts) {
        const auto& codes = count.product_codes;
        if (std::find(codes.begin(), codes.end(), product_code) == codes.end()) continue;
        int rows = 0;
        for (const RowSource& source : count.sources)
            if (const auto path = files.path(source.file)) rows += count_rows(*path, source.section);
        // Rounds up to whole bytes of eight enable bits: 9 rows give (9 + 7) / 8 = 2, 8 rows give
        // 1, 0 rows give 0.
        counts.*count.count = (rows + 7) / 8;
    }
    return counts;
}

}  // namespace braidor::params

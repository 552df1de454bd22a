/*
 * Shared helpers for the numbered XML records of a history: listing the record numbers in a
 * folder, writing and reading the <File> entries that name a version's files, and turning a record
 * document into text. read_file_entries returns every entry or a failure, never a partial list,
 * and refuses names that could reach beyond the configuration and its bin folder.
 */
#include "project/history_records.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <system_error>

#include "project/content_store.h"

namespace braidor::project {
namespace fs = std::filesystem;
namespace {

// A stored name may only point at a file of the configuration or of its bin
// folder: a record is never allowed to write elsewhere.
bool safe_file_name(std::string_view name) {
    // Only one "bin/" prefix is removed, so "bin/bin/x" keeps a '/' and is refused.
    if (name.starts_with("bin/")) name.remove_prefix(4);
    return is_plain_file_name(name);
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
    // A colon is refused along with both slashes, so no name can carry a drive or a folder part.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

std::vector<int> record_numbers_in(const fs::path& folder) {
    std::vector<int> numbers;
    std::error_code ec;
    // A folder that is missing or cannot be listed gives an empty or shorter list, not a failure.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".xml") continue;
        const std::string stem = it->path().stem().string();
        int number = 0;
        const auto [last, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
        // Only whole positive decimal stems without a leading zero count: "12.xml" does,
        // "012.xml", "0.xml", "-3.xml" and "12.tmp.xml" do not.
        if (error == std::errc{} && last == stem.data() + stem.size() && number > 0 && stem.front() != '0')
            numbers.push_back(number);
    }
    // Sorted because directory order is unspecified.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void append_file_entries(pugi::xml_node parent, const std::vector<VersionFile>& files) {
    for (const VersionFile& file : files) {
        pugi::xml_node node = parent.append_child("File");
        node.append_attribute("name") = file.name.c_str();
        node.append_attribute("size") = std::to_string(file.size).c_str();
        node.append_attribute("sha256") = file.sha256.c_str();
    }
}

Result<std::vector<VersionFile>> read_file_entries(pugi::xml_node parent) {
    std::vector<VersionFile> files;
    for (pugi::xml_node node : parent.children("File")) {
        // Missing attributes read as empty strings, which then fail the name, hash or size test.
        VersionFile entry{node.attribute("name").value(), node.attribute("sha256").value(), 0};
        const std::string_view size = node.attribute("size").value();
        // The whole size text must be consumed: "12" passes, "12k" and an empty size fail.
        const auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), entry.size);
        if (!safe_file_name(entry.name) || !is_sha256_hex(entry.sha256) || ec != std::errc{} ||
            end != size.data() + size.size())
            return Failure{-1, "a file entry is not valid (\"" + entry.name + "\")"};
        files.push_back(std::move(entry));
    }
    return files;
}

std::string record_document_text(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace braidor::project

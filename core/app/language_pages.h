#pragma once
// The language pages of the options window: the language files of the
// LANGUAGE folder, six to a page, each with its flag image.

#include <filesystem>
#include <string>
#include <vector>

namespace braidor::app {

inline constexpr int kLanguageSlots = 6;

// The plain files "*.lng" of the folder, sorted by name (file names with
// their extension). A missing folder gives none.
std::vector<std::string> language_files(const std::filesystem::path& language_folder);

// (n + 5) div 6.
int language_page_count(std::size_t file_count);

struct LanguageSlot {
    std::string language;         // the file name without ".lng"
    std::filesystem::path image;  // name + ".bmp", else DefaultFlag.bmp, else empty
};
// The slots of page p (from 1): up to six, files 6 × (p − 1) onwards.
std::vector<LanguageSlot> language_page(const std::vector<std::string>& files,
                                        const std::filesystem::path& language_folder, int page);

}  // namespace braidor::app

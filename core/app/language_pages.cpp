/*
 * Lists the .lng files of the LANGUAGE folder in name order and splits them into pages of six
 * slots. Each slot gets a flag image taken from the same folder.
 */
#include "app/language_pages.h"

#include <algorithm>
#include <system_error>

namespace braidor::app {

std::vector<std::string> language_files(const std::filesystem::path& language_folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(language_folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        // The length test rejects a file named just ".lng", which would give an empty language
        // name.
        if (name.size() > 4 && name.ends_with(".lng")) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Rounds up: 0 files give 0 pages, 6 give 1 and 7 give 2.
int language_page_count(std::size_t file_count) { return static_cast<int>((file_count + 5) / 6); }

std::vector<LanguageSlot> language_page(const std::vector<std::string>& files,
                                        const std::filesystem::path& language_folder, int page) {
    std::vector<LanguageSlot> slots;
    if (page < 1) return slots;
    std::error_code error;
    // With 8 files, page 2 starts at index 6 and yields two slots. A page past the end yields
    // none.
    for (std::size_t i = static_cast<std::size_t>(kLanguageSlots) * (page - 1);
         i < files.size() && slots.size() < static_cast<std::size_t>(kLanguageSlots); ++i) {
        LanguageSlot slot;
        slot.language = files[i].substr(0, files[i].size() - 4);
        // The first image that exists is used, <language>.bmp before DefaultFlag.bmp. With
        // neither, the image stays empty.
        for (const std::string& image : {slot.language + ".bmp", std::string("DefaultFlag.bmp")}) {
            if (std::filesystem::is_regular_file(language_folder / image, error)) {
                slot.image = language_folder / image;
                break;
            }
        }
        slots.push_back(std::move(slot));
    }
    return slots;
}

}  // namespace braidor::app

#pragma once
// The UI text table: 2100 numbered texts, built from the English defaults and
// then replaced entry by entry from a language file.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace braidor::app {

class UiTextTable {
public:
    static constexpr int kSize = 2100;

    UiTextTable();  // filled with the built-in English texts

    // Create_Lang_Table: every entry back to its built-in text.
    void reset_to_defaults();

    // Entry n; a number outside 0..2099 gives an empty text.
    const std::string& operator[](int n) const;
    void set(int n, std::string text);

    // Read_Lang_File: replaces entries from the lines of one language file.
    // A missing or unreadable file changes nothing and returns false.
    bool read_language_file(const std::filesystem::path& path);
    // The same over file contents already in memory (any supported encoding).
    void read_language_text(std::string_view file_bytes);

private:
    std::array<std::string, kSize> texts_;
};

// The built-in English text of entry n (a single blank for unlisted numbers).
std::string_view default_ui_text(int n);
// How many numbers have a listed English text.
int listed_ui_text_count();

// Load_Lang: defaults, then the language file LANGUAGE/<language>.lng. When
// that file is missing, language becomes "English" and English.lng is read
// if present. Returns the language in use afterwards.
std::string load_language(UiTextTable& table, const std::filesystem::path& language_folder,
                          const std::string& language);

// A text for a caption: "&&" stands for one ampersand.
std::string caption_text(std::string_view text);

}  // namespace braidor::app

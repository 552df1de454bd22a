/*
 * Builds and fills the numbered UI text table. A compile-time list of built-in texts, sorted by
 * number, seeds every entry, and a language file then overwrites entries line by line.
 * reset_to_defaults sets every entry to a single blank before copying the listed defaults.
 * read_language_text decodes the file, splits it into lines and hands each one to apply_line,
 * which parses "STR<number> =text" and calls set. load_language resets first, so no text from an
 * earlier language survives, and then reads exactly one file.
 */
#include "app/ui_text.h"

#include <algorithm>
#include <system_error>

#include "common/atomic_file.h"
#include "common/encoding.h"
#include "common/text.h"

namespace braidor::app {
namespace {

struct DefaultText {
    int number;
    std::string_view text;
};

// numbers_ascending below requires strictly ascending numbers, which lets default_ui_text
// binary-search this list.
constexpr DefaultText kDefaults[] = {
#include "app/ui_text_defaults.inc"
};

constexpr bool numbers_ascending() {
    for (std::size_t i = 1; i < std::size(kDefaults); ++i)
        if (kDefaults[i - 1].number >= kDefaults[i].number) return false;
    // Because the numbers strictly ascend, the last one is the largest, so this single check keeps
    // every number below kSize for the indexing in reset_to_defaults.
    return kDefaults[std::size(kDefaults) - 1].number < UiTextTable::kSize;
}
static_assert(numbers_ascending(), "default texts must be listed once each, in ascending order");

constexpr std::string_view kPilcrow = "\xC2\xB6";

// Length in bytes of the UTF-8 character that ends at byte position end.
std::size_t last_character_length(std::string_view text, std::size_t end) {
    std::size_t start = end;
    // Walks back over continuation bytes (top bits 10) to the lead byte. The result is 1 for an
    // ASCII character, 2 for a two-byte sequence and 0 when end is 0.
    while (start > 0) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
    }
    return end - start;
}

void apply_line(UiTextTable& table, std::string_view raw_line) {
    const std::string_view line = trim_view(raw_line);
    if (line.substr(0, 3) != "STR") return;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals < 4) return;
    // Between "STR" and "=" less the one separator character just before "=".
    const std::size_t separator = last_character_length(line, equals);
    if (equals - separator < 3) return;
    const auto number = parse_decimal(trim_view(line.substr(3, equals - separator - 3)));
    if (!number || *number < 0 || *number >= UiTextTable::kSize) return;

    std::string_view text = trim_view(line.substr(equals + 1));
    // An empty value leaves the entry untouched. A value that is only a "/#/" comment passes this
    // check and sets the entry to an empty text.
    if (text.empty()) return;
    if (const std::size_t comment = text.find("/#/"); comment != std::string_view::npos)
        text = trim_view(text.substr(0, comment));
    // One leading kPilcrow is stripped, and the text then ends at the next one, so everything
    // after a second marker is dropped.
    if (text.substr(0, kPilcrow.size()) == kPilcrow) text.remove_prefix(kPilcrow.size());
    if (const std::size_t pilcrow = text.find(kPilcrow); pilcrow != std::string_view::npos)
        text = text.substr(0, pilcrow);
    table.set(static_cast<int>(*number), std::string(text));
}

}  // namespace

std::string_view default_ui_text(int n) {
    const auto* found = std::lower_bound(std::begin(kDefaults), std::end(kDefaults), n,
                                         [](const DefaultText& d, int v) { return d.number < v; });
    // An unlisted number gives a single blank, the same filler that reset_to_defaults uses.
    if (found != std::end(kDefaults) && found->number == n) return found->text;
    return " ";
}

int listed_ui_text_count() { return static_cast<int>(std::size(kDefaults)); }

UiTextTable::UiTextTable() { reset_to_defaults(); }

void UiTextTable::reset_to_defaults() {
    // Every entry first gets a single blank, so numbers without a default never read as empty.
    std::fill(texts_.begin(), texts_.end(), std::string(" "));
    for (const DefaultText& d : kDefaults) texts_[d.number] = std::string(d.text);
}

const std::string& UiTextTable::operator[](int n) const {
    static const std::string empty;
    return n >= 0 && n < kSize ? texts_[n] : empty;
}

void UiTextTable::set(int n, std::string text) {
    if (n >= 0 && n < kSize) texts_[n] = std::move(text);
}

void UiTextTable::read_language_text(std::string_view file_bytes) {
    const std::string text = decode_text_file(file_bytes);
    std::string_view rest = text;
    while (!rest.empty()) {
        // CR, LF and CR LF each end one line. A last line without a break is still applied, and a
        // later line for the same number overwrites an earlier one.
        const std::size_t end = rest.find_first_of("\r\n");
        apply_line(*this, rest.substr(0, end));
        if (end == std::string_view::npos) break;
        const std::size_t next =
            (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? end + 2 : end + 1;
        rest.remove_prefix(next);
    }
}

bool UiTextTable::read_language_file(const std::filesystem::path& path) {
    const Result<std::string> bytes = read_whole_file(path);
    // When the read fails, the table keeps its current texts, because nothing is reset here.
    if (!bytes) return false;
    read_language_text(*bytes);
    return true;
}

std::string load_language(UiTextTable& table, const std::filesystem::path& language_folder,
                          const std::string& language) {
    table.reset_to_defaults();
    std::error_code ec;
    const auto file_of = [&](const std::string& name) { return language_folder / (name + ".lng"); };
    // The error code only keeps is_regular_file from throwing, so any error counts as no file. The
    // requested language is returned once its file exists, even if reading that file fails.
    if (!language.empty() && std::filesystem::is_regular_file(file_of(language), ec)) {
        table.read_language_file(file_of(language));
        return language;
    }
    if (std::filesystem::is_regular_file(file_of("English"), ec))
        table.read_language_file(file_of("English"));
    // "English" is returned even when English.lng is absent, which leaves only the built-in texts.
    return "English";
}

std::string caption_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Only the second character of a pair is skipped. "A && B" gives "A & B", and a lone '&'
        // is kept.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

}  // namespace braidor::app

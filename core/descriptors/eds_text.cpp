/*
 * Splits EDS bytes into numbered lines, checks each for CR LF endings and bytes outside
 * Windows-1252, and groups "Key=Value" entries under the latest "[name]" header. Every line fault
 * is kept as a "line n: ..." text and reading goes on, so one call reports all faults. Section and
 * key lookups ignore ASCII case and return the first match, so a name given twice is reported but
 * its first occurrence is the one found. eds_number separately parses one value in hexadecimal,
 * octal or decimal form, optionally with a $NODEID term.
 */
#include "descriptors/eds_text.h"

#include "common/text.h"

namespace braidor::descriptors {
namespace {

std::string line_problem(int line, const std::string& text) { return "line " + std::to_string(line) + ": " + text; }

// Bytes without a character in Windows-1252.
bool unassigned_in_cp1252(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && iequals_ascii(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// Linear scan; duplicate keys are still appended, so the earliest one wins.
const std::string* EdsSection::find(std::string_view key) const {
    for (const EdsEntry& entry : entries)
        if (iequals_ascii(entry.key, key)) return &entry.value;
    return nullptr;
}

const EdsSection* EdsText::find(std::string_view name) const {
    for (const EdsSection& section : sections)
        if (iequals_ascii(section.name, name)) return &section;
    return nullptr;
}

EdsText read_eds_text(std::string_view bytes) {
    EdsText text;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") text.problems.push_back("line 1: starts with a UTF-8 byte-order mark");
    int number = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        ++number;
        std::size_t end = bytes.find('\n', at);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        // The CR is removed only when it directly precedes the LF; a bare LF or a final line
        // without a newline is reported.
        if (!last && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        } else {
            text.problems.push_back(line_problem(number, last ? "the last line does not end in CR LF"
                                                              : "does not end in CR LF"));
        }
        at = last ? bytes.size() : end + 1;
        // Only the first bad byte of a line is reported; tab is allowed, and bytes from 0x80 up
        // pass except the five unassigned ones.
        for (const char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            if ((c < 0x20 && c != '\t') || c == 0x7F || unassigned_in_cp1252(c)) {
                text.problems.push_back(line_problem(number, "holds a byte that is no Windows-1252 character"));
                break;
            }
        }
        const std::string_view trimmed = trim_view(line);
        if (trimmed.empty() || trimmed.front() == ';') continue;
        if (trimmed.front() == '[') {
            // "[]" fails the size check; the name is trimmed, so "[ A ]" names section "A".
            if (trimmed.back() != ']' || trimmed.size() < 3) {
                text.problems.push_back(line_problem(number, "a section header must be \"[name]\""));
                continue;
            }
            const std::string name = trim(trimmed.substr(1, trimmed.size() - 2));
            // A repeated header is reported but still opens a new section that takes the following
            // entries, while find keeps returning the first.
            if (text.find(name) != nullptr)
                text.problems.push_back(line_problem(number, "section [" + name + "] is given twice"));
            text.sections.push_back({number, name, {}});
            continue;
        }
        const std::size_t equals = trimmed.find('=');
        // A line starting with "=" has no key and is refused.
        if (equals == std::string_view::npos || equals == 0) {
            text.problems.push_back(line_problem(number, "is neither a section header, an entry nor a comment"));
            continue;
        }
        if (text.sections.empty()) {
            text.problems.push_back(line_problem(number, "an entry before the first section"));
            continue;
        }
        EdsSection& section = text.sections.back();
        const std::string key = trim(trimmed.substr(0, equals));
        if (section.find(key) != nullptr)
            text.problems.push_back(line_problem(number, "[" + section.name + "] " + key + " is given twice"));
        section.entries.push_back({number, key, trim(trimmed.substr(equals + 1))});
    }
    return text;
}

// The $NODEID term is dropped, so "$NODEID+0x80" yields 128.
std::optional<std::int64_t> eds_number(std::string_view text, bool node_id) {
    text = trim_view(text);
    if (node_id) {
        if (starts_with_nocase(text, "$NODEID+")) {
            text.remove_prefix(8);
        } else if (text.size() > 8 && iequals_ascii(text.substr(text.size() - 8), "+$NODEID")) {
            text.remove_suffix(8);
        }
    }
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // "0x" alone has only two characters, so it falls to the octal branch, leaves "x" and fails; a
    // lone "0" stays decimal zero.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr std::uint64_t kLargest = 0x7FFFFFFFFFFFFFFF;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= base) return std::nullopt;
        // Refuses any digit that would push value*base+digit above 2^63-1, so the cast and
        // negation below cannot overflow; "-0x7FFFFFFFFFFFFFFF" is the most negative value
        // accepted.
        if (value > (kLargest - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base))
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    const auto signed_value = static_cast<std::int64_t>(value);
    return negative ? -signed_value : signed_value;
}

}  // namespace braidor::descriptors

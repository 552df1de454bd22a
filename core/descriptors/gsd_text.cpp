/*
 * Splits GSD text into statements the way a configuration tool reads it, and parses the value
 * forms that the checks use. read_gsd_text walks the bytes line by line and checks line ends and
 * characters. It drops comments with strip_comment, joins lines that end in a backslash, and hands
 * each finished statement to statement, which splits keyword from value. The number, text, list
 * and value-set parsers work on those value strings on their own and report failure as an empty
 * optional, not as a problem text.
 */
#include "descriptors/gsd_text.h"

#include <algorithm>

#include "common/text.h"

namespace braidor::descriptors {
namespace {

// The line before its comment; nothing when a quote is not closed.
std::optional<std::string_view> strip_comment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Every quote toggles the state, so a ';' inside a quoted text such as "a;b" stays part of
        // the value.
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ';' && !quoted) return line.substr(0, i);
    }
    if (quoted) return std::nullopt;
    return line;
}

GsdStatement statement(const std::string& text, int line) {
    GsdStatement s;
    s.line = line;
    // The "=" of the keyword: the first one outside quotes.
    const std::size_t quote = text.find('"');
    const std::size_t equals = text.find('=');
    // An "=" counts only if no quote comes before it: Slot(1) = "x=y" splits at its first "=",
    // while a line that opens with a quoted text stays whole as the keyword.
    if (equals != std::string::npos && (quote == std::string::npos || equals < quote)) {
        s.keyword = trim(std::string_view(text).substr(0, equals));
        s.value = trim(std::string_view(text).substr(equals + 1));
        s.has_value = true;
    } else {
        s.keyword = trim(text);
    }
    return s;
}

}  // namespace

std::string gsd_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<std::int64_t> gsd_number(std::string_view text) {
    text = trim_view(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // "0x" plus at most eight hex digits keeps the value within 0xFFFFFFFF, so the int64
        // accumulator cannot overflow.
        if (text.size() > 10) return std::nullopt;
        std::int64_t value = 0;
        for (char c : text.substr(2)) {
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return std::nullopt;
            value = value * 16 + digit;
        }
        return value;
    }
    // Decimal text must start with a digit and have at most ten characters; a sign is refused here
    // and accepted only through gsd_signed_number.
    if (text.empty() || text.size() > 10 || text[0] < '0' || text[0] > '9') return std::nullopt;
    return parse_decimal(text);
}

std::optional<std::int64_t> gsd_signed_number(std::string_view text) {
    text = trim_view(text);
    if (!text.empty() && text[0] == '-') {
        const auto magnitude = gsd_number(text.substr(1));
        if (!magnitude) return std::nullopt;
        return -*magnitude;
    }
    return gsd_number(text);
}

std::optional<std::string> gsd_leading_text(std::string_view value, std::string_view* rest) {
    value = trim_view(value);
    if (value.empty() || value[0] != '"') return std::nullopt;
    // The text ends at the next quote; a quote cannot appear inside it.
    const std::size_t end = value.find('"', 1);
    if (end == std::string_view::npos) return std::nullopt;
    // With rest given, whatever follows the closing quote is handed back trimmed; without it, any
    // text after the quote makes the whole value fail.
    if (rest) *rest = trim_view(value.substr(end + 1));
    else if (!trim_view(value.substr(end + 1)).empty()) return std::nullopt;
    return std::string(value.substr(1, end - 1));
}

std::vector<std::string_view> gsd_split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part.
        parts.push_back(trim_view(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

bool GsdValueSet::contains(std::int64_t value) const {
    if (listed.empty()) return value >= low && value <= high;
    return std::find(listed.begin(), listed.end(), value) != listed.end();
}

std::vector<std::int64_t> GsdValueSet::values() const {
    if (!listed.empty()) return listed;
    std::vector<std::int64_t> all;
    // A range yields at most its first 4096 values, so 0-65535 stops at 4095.
    for (std::int64_t v = low; v <= high && all.size() < 4096; ++v) all.push_back(v);
    return all;
}

std::optional<GsdValueSet> gsd_value_set(std::string_view text) {
    text = trim_view(text);
    GsdValueSet set;
    // Searching from position 1 lets a leading minus belong to the low end, so "-5-10" splits at
    // its second dash into -5 and 10. A text that holds a comma is read as a list even when it
    // also holds a dash.
    const std::size_t dash = text.find('-', 1);
    if (dash != std::string_view::npos && text.find(',') == std::string_view::npos) {
        const auto low = gsd_signed_number(text.substr(0, dash));
        const auto high = gsd_signed_number(text.substr(dash + 1));
        if (!low || !high || *low > *high) return std::nullopt;
        set.low = *low;
        set.high = *high;
        return set;
    }
    for (std::string_view part : gsd_split(text, ',')) {
        const auto value = gsd_signed_number(part);
        // Any part that is not a number, including the single empty part of an empty text, refuses
        // the whole set, so minmax_element never sees an empty list.
        if (!value) return std::nullopt;
        set.listed.push_back(*value);
    }
    const auto [low, high] = std::minmax_element(set.listed.begin(), set.listed.end());
    set.low = *low;
    set.high = *high;
    return set;
}

GsdText read_gsd_text(std::string_view bytes) {
    GsdText text;
    const auto problem = [&](int line, const std::string& message) {
        text.problems.push_back(line > 0 ? "line " + std::to_string(line) + ": " + message : message);
    };
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") problem(1, "the file starts with a UTF-8 byte-order mark");
    std::string pending;
    int pending_line = 0;
    int line_number = 0;
    bool seen_start = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        ++line_number;
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        std::string_view line = bytes.substr(start, last ? std::string_view::npos : end - start);
        start = last ? bytes.size() : end + 1;
        if (!last) {
            // Only lines followed by a newline are checked for CR; the last line, which has no
            // newline, needs none.
            if (line.empty() || line.back() != '\r') problem(line_number, "the line does not end in CR LF");
            else line.remove_suffix(1);
        }
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            // Tab is the only control character allowed; each line reports at most one such
            // problem.
            if ((byte < 0x20 && c != '\t') || byte >= 0x7F) {
                problem(line_number, "a character outside printable ASCII");
                break;
            }
        }
        const std::optional<std::string_view> before_comment = strip_comment(line);
        if (!before_comment) problem(line_number, "a quoted text is not closed");
        // With an unclosed quote the whole line, including any ';', is kept as code.
        std::string_view code = before_comment.value_or(line);
        code = trim_view(code);
        const bool continued = !code.empty() && code.back() == '\\';
        if (continued) code = trim_view(code.substr(0, code.size() - 1));
        // A statement takes the number of the line it starts on, fixed while pending is still
        // empty.
        if (pending.empty()) pending_line = line_number;
        if (!code.empty()) pending += (pending.empty() ? "" : " ") + std::string(code);
        if (continued) continue;
        if (pending.empty()) continue;
        // The first statement is consumed as the marker whether or not it matches, so a wrong
        // first keyword is reported and never added to statements.
        if (!seen_start) {
            if (gsd_lower(pending) != "#profibus_dp")
                problem(pending_line, "\"#Profibus_DP\" must come before every keyword");
            seen_start = true;
        } else {
            text.statements.push_back(statement(pending, pending_line));
        }
        pending.clear();
    }
    // A backslash on the last line leaves the statement unfinished; it is reported and dropped.
    if (!pending.empty()) problem(pending_line, "a continued line has no end");
    if (!seen_start) problem(0, "the file holds no \"#Profibus_DP\"");
    return text;
}

}  // namespace braidor::descriptors

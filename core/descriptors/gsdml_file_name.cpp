/*
 * Builds GSDML file names from three parts (a fixed prefix taken from the variant's hardware code,
 * an optional user part, and a date-stamped ".xml" suffix) and checks the characters of the user
 * part.
 */
#include "descriptors/gsdml_file_name.h"

#include <chrono>
#include <cstdio>

#include "common/text.h"

namespace braidor::descriptors {

CalendarDate local_today() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r is the POSIX reentrant form; tm_year counts from 1900 and tm_mon from 0, hence
    // the corrections.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string gsdml_first_fixed_part(const app::Variant& variant) {
    return "GSDML-V2.31-Quorvane-" + std::string(variant.hardware_code);
}

std::string gsdml_second_fixed_part(CalendarDate date) {
    char text[32];
    // The year is padded to four digits and the month and day to two, after a leading "-".
    std::snprintf(text, sizeof text, "-%04d%02d%02d.xml", date.year, date.month, date.day);
    return text;
}

std::string compose_gsdml_file_name(std::string_view first, std::string_view user_part, std::string_view second) {
    std::string name(first);
    // A user part of only whitespace is left out; any other is appended untrimmed, joined by "_"
    // unless it already begins with one.
    if (!trim_view(user_part).empty()) {
        if (user_part.front() != '_') name += '_';
        name += user_part;
    }
    name += second;
    return name;
}

Status check_gsdml_user_part(std::string_view user_part) {
    for (const char c : user_part) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters and the characters /\:*?"<>| are refused, while bytes from 0x80 up
        // pass, as does an empty user part. The message shows a control character by its code and
        // any other refused character in quotes.
        if (byte < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            return Failure{-1, "The user part of the file name cannot hold the character " +
                                   (byte < 0x20 ? "with code " + std::to_string(byte) : "\"" + std::string(1, c) + "\"")};
    }
    return {};
}

}  // namespace braidor::descriptors

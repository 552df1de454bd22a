/*
 * Builds the update-check request for a product code and judges the server's plain-text answer.
 * version_identity picks the code that is sent, the version the answer is compared with and the
 * hardware code for the link. The request URL, the raw request text and the download link all
 * derive from that identity. Check_Version joins a fetch supplied by the caller with
 * judge_version_answer.
 */
#include "app/version_check.h"

#include <cctype>

#include "app/variant.h"
#include "common/text.h"

namespace braidor::app {
namespace {

// The version used for codes outside 0 to 37, which otherwise take code 0's software and hardware
// codes.
constexpr std::string_view kOtherVersion = "1.115";
constexpr std::string_view kAnswerPrefix = "VER. ";
constexpr std::string_view kNoVersion = "VER. 0.000";

std::string without_trailing_slash(std::string_view server) {
    while (!server.empty() && server.back() == '/') server.remove_suffix(1);
    return std::string(server);
}

std::string percent_encoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Unreserved characters pass through unchanged, and every other byte becomes '%' with two
        // upper-case hex digits, so a blank becomes %20.
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string query_path(int product_code) {
    return std::string(kVersionPath) + "?nomesw=" + percent_encoded(version_identity(product_code).code);
}

}  // namespace

VersionIdentity version_identity(int product_code) {
    // The private-label codes above 37 and any unknown code take row 0, with kOtherVersion as the
    // version.
    const bool listed = product_code >= 0 && product_code <= 37 && is_known_product_code(product_code);
    const Variant variant = variant_for(listed ? product_code : 0);
    return {std::string(variant.software_code),
            std::string(listed ? variant.version : kOtherVersion),
            std::string(variant.hardware_code)};
}

std::string version_request_url(std::string_view server, int product_code) {
    return without_trailing_slash(server) + query_path(product_code);
}

std::string version_request_text(std::string_view host, int product_code) {
    return "GET " + query_path(product_code) + " HTTP/1.0\r\nHost: " + std::string(host) +
           "\r\nAccept: " + std::string(kVersionAccept) + "\r\n\r\n";
}

std::string download_link(std::string_view server, int product_code) {
    return without_trailing_slash(server) + std::string(kDownloadPath) + "#" +
           version_identity(product_code).hardware_code;
}

int Conv_Version(std::string_view text) {
    const std::size_t blank = text.find(' ');
    const std::string_view part = trim_view(blank == std::string_view::npos ? text : text.substr(blank + 1));
    if (part.size() < 5) return -1;
    int number = 0;
    // For "VER. 1.102" the part is "1.102", and characters 0, 2, 3 and 4 give 1102. The character
    // at 1 is not checked.
    for (const std::size_t at : {0u, 2u, 3u, 4u}) {
        const char c = part[at];
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

VersionAnswer judge_version_answer(std::string_view current_version, std::string_view body) {
    const std::string answer = to_upper_ascii(trim_view(body));
    // The answer is upper-cased so that the prefix and the no-version text match in any case. An
    // empty body, including one from a failed fetch, is NoVersion.
    if (answer.empty() || answer == kNoVersion) return {VersionVerdict::NoVersion, {}};
    if (!answer.starts_with(kAnswerPrefix)) return {VersionVerdict::Malformed, {}};
    // The named version keeps the body's own case, because it is cut from the trimmed original.
    const std::string named = trim(trim_view(body).substr(kAnswerPrefix.size()));
    const int current = Conv_Version(current_version);
    const int offered = Conv_Version(answer);
    if (current < 0 || offered < 0) return {VersionVerdict::Malformed, named};
    // Only a strictly higher number counts as Newer; an equal number is NotNewer.
    return {current < offered ? VersionVerdict::Newer : VersionVerdict::NotNewer, named};
}

VersionAnswer Check_Version(int product_code, std::string_view server, const VersionFetch& fetch) {
    const std::optional<std::string> body = fetch(version_request_url(server, product_code));
    // A failed transfer becomes an empty body and is therefore judged NoVersion.
    return judge_version_answer(version_identity(product_code).current_version, body.value_or(std::string()));
}

}  // namespace braidor::app

#pragma once
// The update check: which code and version a build asks the maker's version
// server about, the request it sends, how the plain-text answer ("VER. 1.102")
// is read and compared, and the link to the download page. The HTTP transfer
// itself belongs to the caller (Qt Network in the windows, libcurl in the
// command-line companion).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace braidor::app {

// The default base address of the version server; the settings file may
// name another one (updateserver/address), which tests use for a loopback server.
inline constexpr std::string_view kDefaultUpdateServer = "http://www.quorvane.com";
inline constexpr std::string_view kVersionPath = "/home/download/GetversionSW.asp";
inline constexpr std::string_view kDownloadPath = "/home/download/";
inline constexpr std::string_view kVersionAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
// How long a check waits for the server before it counts as failed.
inline constexpr int kVersionCheckTimeoutMs = 10000;

// The code sent to the server, the built-in version it is compared with and
// the hardware code that the download link names. Product codes outside
// 0 ... 37 ask with the identity of product code 0 and version "1.115".
struct VersionIdentity {
    std::string code;
    std::string current_version;
    std::string hardware_code;
};
VersionIdentity version_identity(int product_code);

// The full address of the request: server base (without a trailing "/"),
// the fixed path and nomesw=<code>, the code percent-encoded.
std::string version_request_url(std::string_view server, int product_code);
// The HTTP/1.0 request text for a host, as it goes on the wire.
std::string version_request_text(std::string_view host, int product_code);

// The download page with the fragment "#" + hardware code.
std::string download_link(std::string_view server, int product_code);

// Conv_Version: the part after the first blank (the whole text without one),
// trimmed; its 1st, 3rd, 4th and 5th characters read as a decimal number.
// -1 when those are not four digits.
int Conv_Version(std::string_view text);

// How one answer body compares with the built-in version.
enum class VersionVerdict {
    Newer,      // the server names a newer version
    NotNewer,   // the same or an older version
    NoVersion,  // empty answer or "VER. 0.000"
    Malformed,  // not "VER. " followed by a version
};
struct VersionAnswer {
    VersionVerdict verdict = VersionVerdict::NoVersion;
    std::string named_version;  // the version after "VER. ", trimmed; empty if none
    bool newer() const { return verdict == VersionVerdict::Newer; }
};
VersionAnswer judge_version_answer(std::string_view current_version, std::string_view body);

// Check_Version over a transfer: `fetch` gets the request address and gives
// the body, or nothing when the transfer failed (which counts as an empty answer).
using VersionFetch = std::function<std::optional<std::string>(const std::string& url)>;
VersionAnswer Check_Version(int product_code, std::string_view server, const VersionFetch& fetch);

}  // namespace braidor::app

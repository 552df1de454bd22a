// version-check [--server URL] [--timeout-ms N]: asks the version server,
// as the options window's Check Available Update does, which version of the
// build's software is the newest, and says whether it is newer than the
// built-in one. The server is the settings file's unless --server names one.
// Exit 0 when the server named a version, 1 when it did not or could not be reached.

#include <curl/curl.h>

#include <ostream>
#include <string>

#include "app/version_check.h"
#include "cli_session.h"
#include "command.h"
#include "common/text.h"

namespace braidor::cli {
namespace {

std::size_t append_body(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One HTTP/1.0 GET with the Accept header and no cookies; nothing when the
// transfer fails (the reason goes to `error`).
std::optional<std::string> http_get(const std::string& url, long timeout_ms, std::string& error) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        error = "cannot start an HTTP transfer";
        return std::nullopt;
    }
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, ("Accept: " + std::string(app::kVersionAccept)).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        error = curl_easy_strerror(code);
        return std::nullopt;
    }
    return body;
}

int run_version_check(CliContext& ctx) {
    std::string server;
    long timeout_ms = app::kVersionCheckTimeoutMs;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& word = ctx.args[i];
        if (i + 1 >= ctx.args.size()) return usage_error(ctx, "version-check");
        if (word == "--server") {
            server = ctx.args[++i];
        } else if (word == "--timeout-ms") {
            const auto number = parse_decimal(ctx.args[++i]);
            if (!number || *number <= 0) return usage_error(ctx, "version-check");
            timeout_ms = static_cast<long>(*number);
        } else {
            return usage_error(ctx, "version-check");
        }
    }
    app::Session session = start_session(ctx);
    if (server.empty()) server = session.settings().update_server;
    const app::UiTextTable& t = session.texts();
    const app::VersionIdentity identity = app::version_identity(session.product_code());

    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::string error;
    const app::VersionAnswer answer = app::Check_Version(
        session.product_code(), server, [&](const std::string& url) { return http_get(url, timeout_ms, error); });
    curl_global_cleanup();

    ctx.out << "built-in version: " << identity.current_version << "\n";
    if (!error.empty()) ctx.err << "The update server cannot be reached: " << error << "\n";
    else if (answer.verdict == app::VersionVerdict::Malformed)
        ctx.err << "The update server's answer is not a version text (\"VER. \" and a version)\n";
    if (answer.verdict == app::VersionVerdict::Newer || answer.verdict == app::VersionVerdict::NotNewer) {
        ctx.out << "newest version: " << answer.named_version << "\n"
                << "newer: " << (answer.newer() ? "yes" : "no") << "\n";
        if (answer.newer())
            ctx.out << app::caption_text(t[65]) << ": " << app::download_link(server, session.product_code()) << "\n";
        else
            ctx.out << app::caption_text(t[66]) << "\n";
        return kExitOk;
    }
    ctx.out << app::caption_text(t[66]) << "\n";
    return kExitRefused;
}

const CommandRegistration registration({"version-check", "[--server URL] [--timeout-ms N]",
                                        "ask the version server for the newest version and whether it is newer",
                                        run_version_check});

}  // namespace
}  // namespace braidor::cli

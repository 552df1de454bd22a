/*
 * Checks the update check. Conv_Version turns a version text into a number, and
 * judge_version_answer compares a server's reply with the built-in version. The request URL and
 * the raw HTTP request name the product's software code. Check_Version runs the whole check
 * through a fetch function that it is given, so no network is used here. The update server address
 * and the poll local port come from the settings file, with defaults when they are missing or out
 * of range.
 */
#include <gtest/gtest.h>

#include "app/settings.h"
#include "app/version_check.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {

TEST(VersionCheck, ConvVersionReadsOneDigitPointThreeDigits) {
    struct Case {
        const char* text;
        int number;
    };
    // One digit, a point and three digits give digit × 1000 plus the three digits, so "1.817" is
    // 1817. A leading "VER." and blanks around it are skipped. Fewer than three digits or a
    // non-digit give -1, and digits after the third are ignored, so "1.1020" gives 1102.
    const Case cases[] = {
        {"1.101", 1101},      {"VER. 1.102", 1102}, {"  2.000  ", 2000}, {"VER.   1.817 ", 1817},
        {"1.10", -1},         {"", -1},             {"VER. x.102", -1},  {"VER. -.123", -1},
        {"VER. 1.1020", 1102},
    };
    for (const Case& c : cases) EXPECT_EQ(Conv_Version(c.text), c.number) << c.text;
}

TEST(VersionCheck, AnswerAgainstTheBuiltInVersion) {
    struct Case {
        const char* body;
        VersionVerdict verdict;
        const char* named;
    };
    // Against the built-in "1.101": 1.102 is Newer, equal or lower versions are NotNewer, and
    // 0.000 or an empty or blank reply counts as no version. A reply without the "VER. " prefix,
    // or with an unreadable version, is Malformed. The prefix is matched regardless of case and
    // surrounding blanks.
    const Case cases[] = {
        {"VER. 1.102", VersionVerdict::Newer, "1.102"},
        {"  ver. 1.102\r\n", VersionVerdict::Newer, "1.102"},
        {"VER. 1.101", VersionVerdict::NotNewer, "1.101"},
        {"VER. 1.100", VersionVerdict::NotNewer, "1.100"},
        {"VER. 0.000", VersionVerdict::NoVersion, ""},
        {"", VersionVerdict::NoVersion, ""},
        {" \r\n", VersionVerdict::NoVersion, ""},
        {"1.102", VersionVerdict::Malformed, ""},  // a version without "VER. " is not an answer
        {"<html>Not Found</html>", VersionVerdict::Malformed, ""},
        {"VER. soon", VersionVerdict::Malformed, "soon"},
    };
    for (const Case& c : cases) {
        const VersionAnswer answer = judge_version_answer("1.101", c.body);
        EXPECT_EQ(answer.verdict, c.verdict) << c.body;
        EXPECT_EQ(answer.named_version, c.named) << c.body;
        // newer() is true exactly for the Newer verdict.
        EXPECT_EQ(answer.newer(), c.verdict == VersionVerdict::Newer) << c.body;
    }
}

TEST(VersionCheck, RequestNamesTheSoftwareCode) {
    struct Case {
        int product_code;
        const char* query;
        const char* version;
        const char* hardware;
    };
    // Each code maps to a software code for the query, a current version and a hardware code for
    // the download link.
    const Case cases[] = {
        {9, "nomesw=TK-3130", "1.101", "GW-3130"},
        {4, "nomesw=TK-3131", "1.817", "GW-3131"},
        {0, "nomesw=TK-3135", "1.115", "GW-3135"},
        {1018, "nomesw=TK-3135", "1.115", "GW-3135"},  // outside 0 ... 37: product code 0's identity
        {2004, "nomesw=TK-3135", "1.115", "GW-3135"},
    };
    for (const Case& c : cases) {
        const VersionIdentity id = version_identity(c.product_code);
        EXPECT_EQ(id.current_version, c.version) << c.product_code;
        // With or without a trailing slash on the server address, the path is joined with a single
        // slash.
        EXPECT_EQ(version_request_url("http://127.0.0.1:8080/", c.product_code),
                  std::string("http://127.0.0.1:8080/home/download/GetversionSW.asp?") + c.query);
        EXPECT_EQ(download_link("http://127.0.0.1:8080", c.product_code),
                  std::string("http://127.0.0.1:8080/home/download/#") + c.hardware);
    }
    // The raw HTTP/1.0 request puts the path and query in the request line and the host in its own
    // header; a blank line ends the headers.
    EXPECT_EQ(version_request_text("example.test", 9),
              "GET /home/download/GetversionSW.asp?nomesw=TK-3130 HTTP/1.0\r\nHost: example.test\r\n"
              "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n\r\n");
}

TEST(VersionCheck, FailedTransferCountsAsNoAnswer) {
    std::string asked;
    // The fetch function returns no body, as a failed transfer would; the check must still have
    // asked for the expected URL and must end as NoVersion.
    const auto failed = Check_Version(9, "http://127.0.0.1:1", [&](const std::string& url) {
        asked = url;
        return std::optional<std::string>();
    });
    EXPECT_EQ(asked, "http://127.0.0.1:1/home/download/GetversionSW.asp?nomesw=TK-3130");
    EXPECT_FALSE(failed.newer());
    EXPECT_EQ(failed.verdict, VersionVerdict::NoVersion);
    // A reply of 1.200 is above product 9's 1.101, so the check reports an update.
    const auto newer = Check_Version(9, "http://x", [](const std::string&) { return std::optional<std::string>("VER. 1.200"); });
    EXPECT_TRUE(newer.newer());
}

TEST(VersionCheck, ServerAddressComesFromTheSettingsFile) {
    test::ScratchDir dir;
    // There is no file yet, so the default server address is used.
    EXPECT_EQ(read_settings(dir / "Braidor.xml").update_server, kDefaultUpdateServer);
    Settings s;
    s.update_server = "http://127.0.0.1:8123";
    ASSERT_TRUE(save_settings(s, dir / "Braidor.xml"));
    EXPECT_NE(test::read_file(dir / "Braidor.xml").find("<updateserver>"), std::string::npos);
    EXPECT_EQ(read_settings(dir / "Braidor.xml").update_server, "http://127.0.0.1:8123");
    // An address that is only a blank counts as absent and gives the default.
    test::write_file(dir / "Braidor.xml", "<Conf_Settings><updateserver><address> </address></updateserver></Conf_Settings>");
    EXPECT_EQ(read_settings(dir / "Braidor.xml").update_server, kDefaultUpdateServer);
}

TEST(VersionCheck, PollLocalPortIsASettingWithinBounds) {
    test::ScratchDir dir;
    EXPECT_EQ(read_settings(dir / "Braidor.xml").poll_local_port, 5000);
    Settings s;
    s.poll_local_port = 5001;
    ASSERT_TRUE(save_settings(s, dir / "Braidor.xml"));
    EXPECT_EQ(read_settings(dir / "Braidor.xml"), s);
    // Zero, a value beyond the port range, non-digits and empty text all fall back to 5000.
    for (const char* text : {"0", "70000", "x", ""}) {
        test::write_file(dir / "Braidor.xml", std::string("<Conf_Settings><advancefunctions><localport>") + text +
                                                  "</localport></advancefunctions></Conf_Settings>");
        EXPECT_EQ(read_settings(dir / "Braidor.xml").poll_local_port, 5000) << text;
    }
}

}  // namespace
}  // namespace braidor::app

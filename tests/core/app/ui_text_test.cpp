/*
 * Checks the table of interface texts. Every number has a built-in English text, and a language
 * file replaces entries one line at a time. The byte-order mark, or else the bytes themselves,
 * decide how a language file is decoded. Loading a language falls back to English and then to the
 * built-in texts, and captions turn a doubled ampersand into one. Each language-file case uses a
 * fresh table, so earlier lines cannot affect later checks.
 */
#include <gtest/gtest.h>

#include "app/ui_text.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {

TEST(UiTextTable, HoldsEveryNumberWithItsEnglishDefault) {
    const UiTextTable table;
    // 1289 numbers carry a listed text; unlisted numbers inside the table hold a single blank, as
    // the samples for 642 and 2099 show.
    EXPECT_EQ(listed_ui_text_count(), 1289);
    struct Sample {
        int number;
        const char* text;
    };
    const Sample samples[] = {
        {0, "Begin"},
        {9, "None Configuration Opened "},  // trailing blank kept
        {57, " / "},                        // blanks on both sides
        {276, "Error row "},
        {748, "Nodes     "},
        {973, "M-Bus network configuration already exists for this configuration. Do you want to continue?"},
        {1076, "!! [SNMP Read] Community Name is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")"},
        {203, "N\xC2\xB0"},
        {2005, "!! [Transmit PDO] Num Sync must be between 0 and 127"},
        {38, "Create New Configuration"},
        {642, " "},   // not listed: a single blank
        {2099, " "},
    };
    // Streaming the number names the failing sample in the output.
    for (const Sample& s : samples) EXPECT_EQ(table[s.number], s.text) << s.number;
    // Indexes below zero, or at kSize and beyond, lie outside the table and give an empty text
    // instead of failing.
    EXPECT_EQ(table[-1], "");
    EXPECT_EQ(table[UiTextTable::kSize], "");
}

TEST(LanguageFile, ReplacesEntriesLineByLine) {
    struct Case {
        const char* line;
        int number;
        const char* expected;
    };
    // Each case starts from the built-in texts, so an entry that is not replaced keeps its English
    // default, for example "Step 1" for number 1 and "Begin" for 0. Lines with a lowercase prefix,
    // a leading semicolon, no "=", no number, or a number outside the table change nothing.
    const Case cases[] = {
        {"STR0012 = Info", 12, "Info"},
        {"STR12=Info", 1, "Info"},  // the character before "=" is always dropped
        {"  STR0276 = \xC2\xB6Riga errata \xC2\xB6", 276, "Riga errata "},
        {"STR0276 = Riga /#/ comment", 276, "Riga"},
        {"STR0276 =", 276, "Error row "},             // empty text leaves the entry
        {"STR0009 = \xC2\xB6\xC2\xB6", 9, ""},          // two pilcrows store an empty text
        {"STR0045 = \xC2\xB6 a \xC2\xB6 b", 45, " a "},
        {"STR 0045 = Name", 45, "Name"},                 // blanks in the number field
        {"STR2100 = Nope", 2099, " "},
        {"STR-001 = Nope", 0, "Begin"},
        {"STRx1 = Nope", 1, "Step 1"},
        {"str0001 = Nope", 1, "Step 1"},
        {"; STR0001 = Nope", 1, "Step 1"},
        {"STR0001 Nope", 1, "Step 1"},
        {"STR=Nope", 0, "Begin"},
    };
    for (const Case& c : cases) {
        UiTextTable table;
        table.read_language_text(c.line);
        EXPECT_EQ(table[c.number], c.expected) << c.line;
    }
}

TEST(LanguageFile, BadLinesAreSkippedAndLaterLinesWin) {
    UiTextTable table;
    // Lines end with CRLF, a lone CR or a lone LF. The section header, the line with a non-numeric
    // number and the empty line are skipped, and the later line for 17 overrides the earlier one.
    table.read_language_text(
        "[Italiano]\r\nSTR0017 = Nuova\r\nSTRabc = x\r\n\r\nSTR0018 = Apri\rSTR0017 = Nuova Configurazione\n");
    EXPECT_EQ(table[17], "Nuova Configurazione");
    EXPECT_EQ(table[18], "Apri");
    // Number 19 is not in the file, so it keeps its built-in text.
    EXPECT_EQ(table[19], "Set Communication");
}

TEST(LanguageFile, EncodingFollowsTheByteOrderMark) {
    // The string is built with an explicit length of 22 because its bytes contain NULs, which
    // would end a plain string literal early.
    const std::string utf16le("\xFF\xFES\0T\0R\0" "1\0" "7\0 \0=\0 \0N\0\xB0\0", 22);
    const struct {
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"\xEF\xBB\xBFSTR17 = N\xC2\xB0", "N\xC2\xB0"},
        {utf16le, "N\xC2\xB0"},
        {"STR17 = N\xC2\xB0", "N\xC2\xB0"},  // no mark, valid UTF-8
        {"STR17 = N\xB0", "N\xC2\xB0"},      // no mark, Windows-1252
        // UTF-8 mark with malformed bytes: each becomes U+FFFD.
        {"\xEF\xBB\xBFSTR17 = N\xB0\xC2", "N\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xEF\xBB\xBFSTR17 = \xED\xA0\x80N", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDN"},  // a surrogate
    };
    for (const auto& c : cases) {
        UiTextTable table;
        table.read_language_text(c.bytes);
        EXPECT_EQ(table[17], c.expected) << c.bytes;
    }
}

TEST(LoadLanguage, FallsBackToEnglishThenToTheBuiltInTexts) {
    test::ScratchDir dir;
    UiTextTable table;
    // With no language files in the folder, the reply names English and the table keeps its
    // built-in texts.
    EXPECT_EQ(load_language(table, dir.path(), "Deutsch"), "English");
    EXPECT_EQ(table[17], "New Configuration");

    test::write_file(dir / "English.lng", "STR0017 = New Project\n");
    test::write_file(dir / "Italiano.lng", "STR0018 = Apri\n");
    // Deutsch has no file, so the English file is loaded instead and its text replaces entry 17.
    EXPECT_EQ(load_language(table, dir.path(), "Deutsch"), "English");
    EXPECT_EQ(table[17], "New Project");

    // Italiano has its own file, so that file is loaded and its name is returned.
    EXPECT_EQ(load_language(table, dir.path(), "Italiano"), "Italiano");
    EXPECT_EQ(table[18], "Apri");
    EXPECT_EQ(table[17], "New Configuration");  // rebuilt from the defaults first
}

TEST(Captions, DoubleAmpersandShowsOne) {
    EXPECT_EQ(caption_text("Scan && Decode"), "Scan & Decode");
    // Each pair of ampersands becomes one, so four in a row give two.
    EXPECT_EQ(caption_text("A&&&&B"), "A&&B");
}

}  // namespace
}  // namespace braidor::app

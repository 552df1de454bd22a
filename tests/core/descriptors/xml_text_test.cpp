/*
 * Checks escape_xml on mixed text. Markup characters become entities except the apostrophe, tab,
 * CR and LF become character references, and other control bytes are dropped. Non-ASCII text is
 * kept in utf8 mode but written as references in ascii mode, and invalid bytes become U+FFFD in
 * either form.
 */
#include <gtest/gtest.h>

#include "descriptors/xml_text.h"

namespace braidor::descriptors {
namespace {

TEST(XmlText, EscapesWhatWouldBreakTheDocument) {
    const struct {
        std::string text;
        XmlCharacters characters;
        std::string escaped;
    } cases[] = {
        {"a\"b<c>d&e'f", XmlCharacters::utf8, "a&quot;b&lt;c&gt;d&amp;e'f"},
        {"tab\there\r\n", XmlCharacters::utf8, "tab&#x9;here&#xD;&#xA;"},
        {"bell\x07gone", XmlCharacters::utf8, "bellgone"},
        {"st\xC3\xBC" "ck \xE2\x82\xAC", XmlCharacters::utf8, "st\xC3\xBC" "ck \xE2\x82\xAC"},
        {"st\xC3\xBC" "ck \xE2\x82\xAC", XmlCharacters::ascii, "st&#xFC;ck &#x20AC;"},
        {"bad\xFF" "byte\xC3", XmlCharacters::ascii, "bad&#xFFFD;byte&#xFFFD;"},
        {"bad\xFF", XmlCharacters::utf8, "bad\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_xml(c.text, c.characters), c.escaped) << c.text;
}

}  // namespace
}  // namespace braidor::descriptors

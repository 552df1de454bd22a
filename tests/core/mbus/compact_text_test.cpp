#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mbus/compact_text.h"

namespace braidor::mbus {
namespace {

using Text = CompactText<7>;

// A text of `size` characters that tells where it differs.
std::string sample(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

void expect_text(const Text& text, const std::string& expected) {
    EXPECT_EQ(text.view(), expected);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_EQ(text.empty(), expected.empty());
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    EXPECT_EQ(std::string(text.c_str()), expected);
}

// Inside the record up to its capacity, on the heap beyond it: the same
// text either way, through appends, copies, moves and assignments.
TEST(CompactText, KeepsItsTextInsideAndBeyondItsCapacity) {
    for (std::size_t size : {0u, 1u, 3u, 4u, 7u, 8u, 15u, 16u, 17u, 40u}) {
        SCOPED_TRACE(size);
        const std::string expected = sample(size);
        Text built;
        for (char c : expected) built += c;
        expect_text(built, expected);
        Text appended;
        appended.append(expected.substr(0, size / 2)).append(expected.substr(size / 2));
        expect_text(appended, expected);

        Text copy(built);
        expect_text(copy, expected);
        Text moved(std::move(copy));
        expect_text(moved, expected);
        expect_text(copy, "");  // NOLINT: a moved-from text is empty
        Text assigned = "x";
        assigned = moved;
        expect_text(assigned, expected);
        Text move_assigned = sample(30);
        move_assigned = std::move(assigned);
        expect_text(move_assigned, expected);
        move_assigned = move_assigned;  // NOLINT: self-assignment keeps the text
        expect_text(move_assigned, expected);
        move_assigned.assign(move_assigned.view().substr(size / 2));  // from its own characters
        expect_text(move_assigned, expected.substr(size / 2));

        std::vector<Text> many(3, built);
        many.resize(50, built);  // moved when the vector grows
        for (const Text& t : many) expect_text(t, expected);
    }
}

TEST(CompactText, ReadsLikeAString) {
    Text text = "Energy";
    text += " Wh";
    EXPECT_EQ(text, "Energy Wh");
    EXPECT_EQ(text, std::string("Energy Wh"));
    EXPECT_FALSE(text == "Energy");
    const std::string copy = text;
    EXPECT_EQ(copy, "Energy Wh");
    EXPECT_EQ("[" + text + "]", "[Energy Wh]");
    EXPECT_EQ(std::string("<") + text, "<Energy Wh");
    EXPECT_EQ(text + ".", "Energy Wh.");
    EXPECT_EQ(std::string(text.begin(), text.end()), "Energy Wh");
    EXPECT_EQ(text[7], 'W');
    EXPECT_EQ(text.back(), 'h');
    std::ostringstream out;
    out << text;
    EXPECT_EQ(out.str(), "Energy Wh");

    char* digits = text.extend(4);
    digits[0] = '1';
    digits[1] = '2';
    text.shorten(2);
    EXPECT_EQ(text, "Energy Wh12");
    text.clear();
    expect_text(text, "");
}

}  // namespace
}  // namespace braidor::mbus

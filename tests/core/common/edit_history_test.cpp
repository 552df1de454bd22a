// The history every editing window keeps: steps in order, an edit after an
// undo drops the redo steps, typing merges into one step, and the oldest
// steps go when the count or the weight kept grows too large.

#include "common/edit_history.h"

#include <gtest/gtest.h>

namespace braidor {
namespace {

// The texts of the steps that can be undone, oldest first, then "|" and
// those that can be redone.
std::string steps(EditHistory<int> history) {
    std::vector<std::string> undo;
    while (history.can_undo()) {
        undo.insert(undo.begin(), history.undo_text());
        history.undo();
    }
    std::string text;
    for (const std::string& step : undo) text += step + " ";
    text += "|";
    const std::size_t done = undo.size();
    for (std::size_t i = 0; i < done; ++i) history.redo();
    while (history.can_redo()) {
        text += " " + history.redo_text();
        history.redo();
    }
    return text;
}

TEST(EditHistory, KeepsStepsInOrderWithinItsLimits) {
    struct Case {
        const char* name;
        std::size_t limit, budget;
        std::vector<std::pair<std::string, std::size_t>> recorded;  // text, weight
        int undos;
        std::string expected;
    };
    const Case cases[] = {
        {"in order", 10, SIZE_MAX, {{"a", 1}, {"b", 1}, {"c", 1}}, 1, "a b | c"},
        {"the oldest go past the count", 2, SIZE_MAX, {{"a", 1}, {"b", 1}, {"c", 1}}, 0, "b c |"},
        {"the oldest go past the weight", 10, 10, {{"a", 4}, {"b", 4}, {"c", 4}}, 0, "b c |"},
        {"the last step stays whatever it weighs", 10, 10, {{"a", 4}, {"huge", 40}}, 0, "huge |"},
        {"exactly the weight allowed", 10, 10, {{"a", 6}, {"b", 4}}, 0, "a b |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditHistory<int> history(c.limit, c.budget);
        int n = 0;
        for (const auto& [text, weight] : c.recorded) history.record(text, ++n, weight);
        for (int i = 0; i < c.undos; ++i) history.undo();
        EXPECT_EQ(steps(history), c.expected);
    }
}

TEST(EditHistory, AnEditAfterAnUndoDropsTheRedoStepsAndTheirWeight) {
    EditHistory<int> history(10, 10);
    history.record("a", 1, 6);
    history.record("b", 2, 4);
    EXPECT_EQ(*history.undo(), 2);
    history.record("c", 3, 4);  // b's weight goes with it: a and c fit
    EXPECT_EQ(steps(history), "a c |");
    EXPECT_EQ(*history.undo(), 3);
    EXPECT_EQ(*history.undo(), 1);
    EXPECT_EQ(history.undo(), nullptr);
    EXPECT_EQ(*history.redo(), 1);
}

TEST(EditHistory, TypingMergesUntilSealedOrUndone) {
    EditHistory<std::pair<int, int>> history;
    const auto extend = [](std::pair<int, int>& older, std::pair<int, int>&& newer) { older.second = newer.second; };
    history.record_merging("type x", {0, 1}, "x", extend);
    history.record_merging("type x", {1, 2}, "x", extend);
    history.record_merging("type y", {2, 3}, "y", extend);
    EXPECT_EQ(history.undo_count(), 2u);
    EXPECT_EQ(history.undo()->first, 2);
    EXPECT_EQ(*history.undo(), std::make_pair(0, 2));
    history.redo();
    history.record_merging("type x", {2, 5}, "x", extend);  // undone since: a step of its own
    history.seal();
    history.record_merging("type x", {5, 6}, "x", extend);
    EXPECT_EQ(history.undo_count(), 3u);
}

TEST(EditHistory, SplicesPutBackWhatTheyTookOut) {
    std::vector<int> items{1, 2, 3, 4};
    const std::vector<Splice<int>> change{{1, {2, 3}, {9}}, {3, {}, {7, 8}}};
    apply_splices(items, change);
    EXPECT_EQ(items, (std::vector<int>{1, 9, 4, 7, 8}));
    revert_splices(items, change);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(place_range_text(3, 3), "3");
    EXPECT_EQ(place_range_text(3, 5), "3-5");
}

}  // namespace
}  // namespace braidor

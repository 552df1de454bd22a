// Undo and redo of the Set Communication window's changes: sequences of
// field changes as the window makes them. Undoing every step gives the
// values as loaded, with the rows they showed; redoing every step gives the
// edited values; an edit after an undo drops the redo steps.

#include "params/parameter_history.h"

#include <gtest/gtest.h>

#include <functional>

#include "params/auto_byte_count.h"
#include "params/comm_window_geometry.h"
#include "params_test_support.h"

namespace braidor::params {
namespace {

// The keys of the rows shown, in order.
std::string shown_rows(const ParameterSet& values) {
    std::string text;
    // The window is laid out for these values with an empty second argument, and only rows whose
    // visible flag is set are kept. Each key is followed by one space, so comparing two results
    // checks both which rows show and their order.
    for (const GroupGeometry& group : comm_window_geometry(values, {}).groups)
        for (const RowGeometry& row : group.rows)
            if (row.visible) text += std::string(row.row->key) + " ";
    return text;
}

// The window: a change of a field, then the history told of it.
struct Window {
    // The history starts from the values as loaded. Undoing every step must give these values
    // back.
    explicit Window(int product_code) : values(test::variant(product_code)) { history.start(values); }
    // The edit goes into values first, and only then is the history told. Record therefore gets
    // the key together with the values after the change.
    void set(const std::string& key, const std::string& value, bool typing = false) {
        test::apply(values, {{key, value}});
        history.record(key, values, texts, typing);
    }
    void type(const std::string& key, const std::string& text) {
        // Each prefix is set in turn as a typed change: "12" sets "1" and then "12". The expected
        // undo texts show that such a run is one step.
        for (std::size_t n = 1; n <= text.size(); ++n) set(key, text.substr(0, n), true);
    }
    ParameterSet values;
    ParameterHistory history;
    // This default text table is handed to record and to set_auto_count. The undo and redo texts
    // checked below come from the history.
    app::UiTextTable texts;
};

// A named edit script for one product code, together with the undo text expected for each step it
// makes.
struct Sequence {
    const char* name;
    int product_code;
    std::function<void(Window&)> edits;
    std::vector<std::string> texts;  // last step first
};

TEST(ParameterHistory, EverySequenceUndoesToTheLoadedValuesAndRedoesToTheEditedOnes) {
    // This counter always answers 13, so the value that the automatic count writes is known in
    // advance.
    const NetworkByteCounter thirteen = [](const ParameterSet&) -> Result<int> { return 13; };
    const Sequence sequences[] = {
        {"typing in one entry is one step; in another, or after leaving it, a new one", 9,
         [](Window& w) {
             w.type("PROFINET_NAME_STA", "plant");
             w.type("PROFINET_NB_IN", "12");
             // Sealing closes the open typing step. The later "8" typed in the same entry then
             // becomes its own step, which is why the expected texts hold Number Byte IN twice.
             w.history.seal();
             w.type("PROFINET_NB_IN", "8");
         },
         {"Change Number Byte IN", "Change Number Byte IN", "Change PROFINET Name of Station"}},
        {"lists and octets", 9,
         [](Window& w) {
             // These are two non-typing sets of the same list, and they give two steps, unlike
             // typing in one entry.
             w.set("SERIAL_BAUDRATE", "3");
             w.set("SERIAL_BAUDRATE", "4");
             // One typed character gives one step.
             w.type("PROFINET_IP4", "7");
         },
         {"Change IP ADDRESS", "Change Baudrate", "Change Baudrate"}},
        {"the SNMPv3 cascade comes and goes with its steps", 16,
         [](Window& w) {
             w.set("SNMP_MapType", "1");
             w.set("SNMP_VERSION", "0");
             w.set("SNMP_VERSION", "2");
             w.set("SNMP_VER3_SECURITY_LEVEL", "2");
             w.type("SNMP_VER3_PRIVACY", "secret");
         },
         {"Change Privacy", "Change Security Level", "Change Version", "Change Version", "Change Map Type"}},
        {"the automatic byte count fills Number Byte Out and gives it back", 10,
         [thirteen](Window& w) {
             w.type("PROFINET_NB_OUT", "44");
             // set_auto_count changes the values outside Window::set, so the history is told under
             // kAutoCalcKey. Undoing that one step must also give back the 44 typed before.
             ASSERT_TRUE(set_auto_count(w.values, true, thirteen, w.texts));
             w.history.record(kAutoCalcKey, w.values, w.texts, false);
             // The counter's 13 replaces the typed 44.
             EXPECT_EQ(w.values.text("PROFINET_NB_OUT"), "13");
         },
         {"Change Auto Calculation of Bytes Used", "Change Number Byte Out"}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        Window window(sequence.product_code);
        // Copies of the loaded values and of their shown rows are taken before any edit, for the
        // comparisons after undoing everything.
        const ParameterSet loaded = window.values;
        const std::string loaded_rows = shown_rows(loaded);
        sequence.edits(window);
        const ParameterSet edited = window.values;
        // This starts at the current values and is replaced by each pointer that undo or redo
        // returns.
        const ParameterSet* shown = &window.values;
        // The texts are listed last step first, so each undo_text must match before its undo.
        // ASSERT_TRUE stops the case on a null pointer.
        for (const std::string& text : sequence.texts) {
            EXPECT_EQ(window.history.undo_text(), text);
            shown = window.history.undo();
            ASSERT_TRUE(shown);
        }
        EXPECT_FALSE(window.history.can_undo());
        // With nothing left to undo, undo gives a null pointer instead of values.
        EXPECT_EQ(window.history.undo(), nullptr);
        EXPECT_TRUE(*shown == loaded);
        // The row check catches a cascade whose rows did not come back, even where the values
        // alone would compare equal.
        EXPECT_EQ(shown_rows(*shown), loaded_rows);
        // Walking the texts in reverse redoes the oldest step first.
        for (auto text = sequence.texts.rbegin(); text != sequence.texts.rend(); ++text) {
            EXPECT_EQ(window.history.redo_text(), *text);
            shown = window.history.redo();
            ASSERT_TRUE(shown);
        }
        EXPECT_FALSE(window.history.can_redo());
        EXPECT_TRUE(*shown == edited);
        EXPECT_EQ(shown_rows(*shown), shown_rows(edited));
    }
}

TEST(ParameterHistory, AnUndoneCascadeShowsAndHidesItsRowsAgain) {
    Window window(16);
    const auto shown = [](const ParameterSet& values, const char* key) {
        return shown_rows(values).find(std::string(key) + " ") != std::string::npos;
    };
    window.set("SNMP_MapType", "1");  // dynamic: the version and, with version 3, the user
    EXPECT_TRUE(shown(window.values, "SNMP_VER3_USER"));
    window.set("SNMP_VERSION", "0");
    EXPECT_FALSE(shown(window.values, "SNMP_VER3_USER"));
    // The first undo takes back the version change. The user row shows again because the version
    // goes back to 3.
    const ParameterSet* undone = window.history.undo();
    ASSERT_TRUE(undone);
    EXPECT_TRUE(shown(*undone, "SNMP_VER3_USER"));
    // The second undo takes back the map type as well, which hides the version row and its user
    // row.
    undone = window.history.undo();
    ASSERT_TRUE(undone);
    EXPECT_FALSE(shown(*undone, "SNMP_VERSION"));
    EXPECT_FALSE(shown(*undone, "SNMP_VER3_USER"));
}

TEST(ParameterHistory, AnEditAfterAnUndoDropsTheRedoStepsAndNoChangeIsNoStep) {
    Window window(9);
    const ParameterSet loaded = window.values;
    window.set("SERIAL_PARITY", "1");
    window.set("SERIAL_PARITY", "1");  // the same value again: no step
    window.set("SERIAL_DATABITS", "1");
    // The undone values are copied back, so the next set starts from the undone state, as the
    // window would.
    window.values = *window.history.undo();  // the window shows what undo gave
    EXPECT_EQ(window.history.redo_text(), "Change DataBits");
    // This edit comes after an undo, so the DataBits redo step is dropped.
    window.set("SERIAL_BAUDRATE", "2");
    EXPECT_FALSE(window.history.can_redo());
    EXPECT_EQ(window.history.undo_text(), "Change Baudrate");
    window.values = *window.history.undo();
    // Parity keeps its step, DataBits stays undone, and Baudrate is back to its loaded value.
    EXPECT_EQ(window.values.item("SERIAL_PARITY"), 1);
    EXPECT_EQ(window.values.item("SERIAL_DATABITS"), 0);
    EXPECT_EQ(window.values.item("SERIAL_BAUDRATE"), loaded.item("SERIAL_BAUDRATE"));
    // One more undo empties the history. This proves that the repeated Parity set made no second
    // step.
    window.values = *window.history.undo();
    EXPECT_FALSE(window.history.can_undo());
    EXPECT_TRUE(window.values == loaded);
}

}  // namespace
}  // namespace braidor::params

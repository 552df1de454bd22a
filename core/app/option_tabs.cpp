#include "app/option_tabs.h"

#include <algorithm>
#include <initializer_list>

namespace braidor::app {
namespace {

// A tab is shown for the listed codes, or for every code but them.
struct TabRow {
    OptionTab tab;
    bool all_but_listed;
    std::initializer_list<int> codes;
};
const TabRow kTabRows[] = {
    {OptionTab::Language, true, {}},
    {OptionTab::Connection, true, {1018, 2004}},
    {OptionTab::AdvancedFunctions, false, {4, 25}},
    {OptionTab::SoftwareSettings, false, {15, 34}},
};

}  // namespace

bool shows_option_tab(int product_code, OptionTab tab) {
    for (const TabRow& row : kTabRows) {
        if (row.tab != tab) continue;
        const bool listed = std::find(row.codes.begin(), row.codes.end(), product_code) != row.codes.end();
        return listed != row.all_but_listed;
    }
    return false;
}

}  // namespace braidor::app

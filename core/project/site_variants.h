#pragma once
// Site variants: one base configuration and a sites table (CSV) give one
// configuration per site, a copy of the base with the row's values applied
// through the same checks as the windows.
//
// The table's header holds a column "site" (the configuration's name) and one
// column per value: a parameter key ("PROFINET_NAME_STA") or a table cell
// "TABLE:ROW:ATTRIBUTE", where TABLE is a grid name ("modbus-read") or the
// table file's name when the file holds one grid. An empty cell keeps the
// base's value. Separator: ";" (as the CSV export writes), "," or tab,
// whichever the header uses.
//
// Each site is built in a scratch folder outside the configurations folder;
// only when every value passed are the files that differ from the site's own
// written (each whole, through a temporary file and a rename). A refused row
// leaves its site exactly as it was; nothing outside the named
// configurations is touched.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_text.h"
#include "common/result.h"

namespace braidor::project {

struct SiteColumn {
    std::string address;  // the header text
    bool is_cell = false;
    std::string key;        // parameter key
    std::string grid_name;  // table cell: grid, row 1..R, attribute
    int row = 0;
    std::string attribute;
};

struct SiteRow {
    int line = 0;  // line of the CSV text, 1-based
    std::string site;
    std::vector<std::string> values;  // one per column, empty: keep the base's
};

struct SitesTable {
    std::vector<SiteColumn> columns;
    std::vector<SiteRow> rows;
};

// Reads the sites table for a product code. A header without "site", an
// address the product code has no key, grid or column for, or a row with
// more fields than the header is refused with the line it is on.
Result<SitesTable> read_sites_csv(std::string_view text, int product_code);

enum class SiteOutcome { created, updated, unchanged, refused };

struct SiteResult {
    std::string site;
    int line = 0;
    SiteOutcome outcome = SiteOutcome::unchanged;
    std::vector<std::string> written;  // file names written (or removed) in the site
    bool compiled = false;
    std::string message;  // the refusal, or the compile failure
};

// Records a version in the history of each site that a run wrote or compiled
// (a new site's history starts with it); returns the history notices.
std::vector<std::string> record_site_versions(const std::filesystem::path& configurations, int product_code,
                                              const std::vector<SiteResult>& results, const std::string& source);

// How far a run or a preview of many sites is, and a way to stop it. A site
// is begun only while cancel is not set, and a site begun is finished: a
// cancelled run leaves every site whole, those after it untouched.
struct SiteProgress {
    std::function<void(int done, int total, const std::string& next_site)> report;  // before each site and at the end
    const std::atomic<bool>* cancel = nullptr;
};

struct SiteRunOptions {
    bool compile = false;
    SiteProgress progress = {};
    // A site is written and compiled under its configuration lock; the
    // configuration whose lock the caller holds already (the configurator's
    // open one) is not locked again.
    std::string held_by_caller = {};
};

// Creates or updates every site of the table from configuration base of the
// configurations folder. Rows are handled one by one; a refused row does not
// stop the others. A cancelled run returns the results of the sites done.
Result<std::vector<SiteResult>> apply_sites(const std::filesystem::path& configurations, int product_code,
                                            const std::string& base, const SitesTable& sites,
                                            const app::UiTextTable& texts, SiteRunOptions options = {});

// What a run would do to one site, found without writing anything in the
// configurations folder.
struct SiteValue {
    std::string address;  // the column ("PROFINET_IP4", "modbus-read:1:Slave_ID") or, for a change
                          // that no column names (the base changed), its place
    std::string old_value;  // the site's value now; the base's for a site to create
    std::string new_value;  // its value after the run
    bool changes() const { return old_value != new_value; }
};

struct SitePreview {
    std::string site;
    int line = 0;
    SiteOutcome outcome = SiteOutcome::unchanged;  // created, updated, unchanged or refused
    std::vector<SiteValue> values;  // the row's values in column order, then the other changes
    std::string message;            // the refusal
};

// A dry run of apply_sites: the same checks and the same outcome per site,
// with the values each site gets (a list's value as the text of its item).
Result<std::vector<SitePreview>> preview_sites(const std::filesystem::path& configurations, int product_code,
                                               const std::string& base, const SitesTable& sites,
                                               const app::UiTextTable& texts, const SiteProgress& progress = {});

// "will be created", "will be updated", "unchanged", "refused"
std::string_view preview_outcome_text(SiteOutcome outcome);
// "line 3: Site2 will be updated", then one line per value ("  PROFINET_IP4: "11" -> "12""),
// or the refusal.
std::string site_preview_text(const SitePreview& preview);

// "created", "updated", "unchanged", "refused"
std::string_view site_outcome_text(SiteOutcome outcome);
// One line per site: "line 3: Site2 created (ParGen.xml)", or the refusal.
std::string site_report_line(const SiteResult& result);

}  // namespace braidor::project

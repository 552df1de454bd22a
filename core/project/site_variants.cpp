/*
 * Makes or updates many configurations ("sites") from one base configuration and a sites table: a
 * CSV whose "site" column names each site and whose other columns address parameter keys or
 * TABLE:ROW:ATTRIBUTE cells. read_sites_csv checks the header against the product code and turns
 * each line into a SiteRow. apply_sites and preview_sites read the base's files once, then for
 * each row rebuild one shared scratch folder with the row's values applied and checked
 * (build_site); apply_sites writes only the differing files into the site under its lock and may
 * compile it, while preview_sites only compares. A refused row never stops the run.
 * record_site_versions takes apply_sites' results and records history versions for the sites
 * written or compiled.
 */
#include "project/site_variants.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "project/config_diff.h"
#include "app/configuration_lock.h"
#include "app/configuration_model.h"
#include "app/configurations.h"
#include "app/project_files.h"
#include "project/history.h"
#include "project/scratch_folder.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "compiler/compile.h"
#include "params/auto_byte_count.h"
#include "params/parameter_checks.h"
#include "params/parameter_edit.h"
#include "params/parameter_file.h"
#include "params/poll_counts.h"
#include "tables/table_check.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "mbus/network_byte_counter.h"

namespace braidor::project {
namespace fs = std::filesystem;
namespace {

// Every failure made here carries the code -1 and only its message tells the cause.
Failure fail(std::string message) { return Failure{-1, std::move(message)}; }

std::string line_text(int line) { return "line " + std::to_string(line) + ": "; }

char detect_separator(std::string_view text) {
    // Only the first line decides, and semicolon wins over tab, tab over comma: "site;A,B" splits
    // on ';'. With no newline the whole text is that line.
    const std::string_view header = text.substr(0, text.find('\n'));
    if (header.find(';') != std::string_view::npos) return ';';
    if (header.find('\t') != std::string_view::npos) return '\t';
    return ',';
}

// The grid a table address names: a grid name, or the file name of a table
// file that holds one grid (with or without ".xml").
std::optional<std::string> resolve_grid(int product_code, std::string_view name, std::string& problem) {
    // A grid name is tried first; table file names only when no grid has that name.
    if (const auto grid = tables::find_grid(product_code, name)) return std::string(grid->table->descriptor->grids[grid->grid].name);
    for (const tables::TableEntry* entry : tables::tables_of(product_code)) {
        const std::string_view file = project_file_info(entry->file).name;
        // Matched without regard to case against the whole file name or its stem before the last
        // dot: "T.xml" answers to "t" and "T.XML"; a name without a dot is its own stem.
        const std::string_view stem = file.substr(0, file.rfind('.'));
        if (!iequals_ascii(name, file) && !iequals_ascii(name, stem)) continue;
        // A file with several grids is refused rather than guessed, and the message lists its grid
        // names.
        if (entry->descriptor->grids.size() == 1) return std::string(entry->descriptor->grids[0].name);
        problem = "the table file " + std::string(file) + " holds several grids; name one of";
        for (const tables::GridDescriptor& grid : entry->descriptor->grids) problem += " " + std::string(grid.name);
        return std::nullopt;
    }
    problem = "this product code has no table \"" + std::string(name) + "\"";
    const std::string names = tables::grid_names(product_code);
    // The message lists the product's tables so the user can correct the header.
    problem += names.empty() ? std::string(": it has no tables") : "; its tables are " + names;
    return std::nullopt;
}

Result<SiteColumn> parse_address(int product_code, const std::string& address) {
    SiteColumn column;
    column.address = address;
    const std::size_t first = address.find(':');
    // An address without a colon is a parameter key, which must exist for this product code.
    if (first == std::string::npos) {
        const params::VariantParameters* variant = params::variant_parameters(product_code);
        if (!variant || !variant->find(address))
            return fail("column \"" + address + "\": this product code has no parameter key " + address);
        column.key = address;
        return column;
    }
    const std::size_t second = address.find(':', first + 1);
    // With two colons, everything after the second is the attribute, including any further colon.
    if (second == std::string::npos)
        return fail("column \"" + address + "\": a table cell is addressed as TABLE:ROW:ATTRIBUTE");
    column.is_cell = true;
    const std::string table = address.substr(0, first);
    const std::optional<std::int64_t> row = parse_decimal(address.substr(first + 1, second - first - 1));
    column.attribute = address.substr(second + 1);
    std::string problem;
    const std::optional<std::string> grid = resolve_grid(product_code, table, problem);
    if (!grid) return fail("column \"" + address + "\": " + problem);
    column.grid_name = *grid;
    const auto ref = tables::find_grid(product_code, column.grid_name);
    const tables::GridDescriptor& descriptor = ref->table->descriptor->grids[ref->grid];
    // A row that is no number, below 1 or past the grid's row_limit is refused: with a limit of
    // 32, rows 1 to 32 pass.
    if (!row || *row < 1 || *row > descriptor.row_limit)
        return fail("column \"" + address + "\": the row must be a number from 1 to " +
                    std::to_string(descriptor.row_limit));
    column.row = static_cast<int>(*row);
    // The model holds no configuration's files, so this checks only that the column exists and is
    // used for the product; whether it is shown for a given site is checked per site in
    // build_site.
    const tables::TableModel model(*ref->table->descriptor, tables::TableContext{product_code, {}, {}});
    const int c = model.column_index(ref->grid, column.attribute);
    if (c < 0 || !model.column_used(ref->grid, c))
        return fail("column \"" + address + "\": " + column.grid_name + " has no column " + column.attribute);
    return column;
}

bool plain_name(const std::string& name) {
    // The same test as is_plain_file_name: not empty, not "." or "..", no slash, backslash or
    // colon.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// Scratch files need no protection against a crash: a plain write, which
// spares the flush to disk of every file of every site.
Status write_scratch(const fs::path& file, std::string_view bytes) {
    // trunc replaces whatever a previous row left under the same name; a failed open or write
    // shows in the stream state after close.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return fail("The scratch file " + file.string() + " cannot be written");
    return {};
}

// The files of a project folder (not its sub-folders), by name.
std::map<std::string, std::string> project_bytes(const fs::path& folder, Status& status) {
    // Only regular files directly in folder are read; sub-folders such as bin are passed over.
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        Result<std::string> bytes = read_whole_file(it->path());
        // status is written only on failure, and the files read so far are returned; callers start
        // with a default Status and test it before using the map.
        if (!bytes) {
            status = bytes.failure();
            return files;
        }
        files.emplace(it->path().filename().string(), std::move(*bytes));
    }
    if (ec) status = fail("The folder " + folder.string() + " cannot be read: " + ec.message());
    return files;
}

// The base's files with the row's values applied, checked as the windows
// check them, in scratch.
Status build_site(const fs::path& scratch, const std::map<std::string, std::string>& base_files, int product_code,
                  const SitesTable& sites, const SiteRow& row, const app::UiTextTable& texts) {
    std::error_code ec;
    // One scratch folder serves every row of a run, so it is emptied first; only a failure to
    // create it is reported.
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    if (ec) return fail("The scratch folder " + scratch.string() + " cannot be created: " + ec.message());
    // The base's files are copied byte for byte, then the model record is added to all of them.
    for (const auto& [name, bytes] : base_files)
        if (Status written = write_scratch(scratch / name, bytes); !written) return written;
    // Every site records the model it is made for.
    if (Status written = write_scratch(scratch / app::kModelRecordName, app::model_record_text(product_code)); !written)
        return written;

    std::vector<params::Assignment> assignments;
    std::map<std::string, std::vector<std::size_t>> cells_by_grid;
    for (std::size_t i = 0; i < sites.columns.size(); ++i) {
        // An empty or blank value keeps the base's value; a row shorter than the column list
        // leaves its missing columns as the base has them.
        if (i >= row.values.size() || trim_view(row.values[i]).empty()) continue;
        const SiteColumn& column = sites.columns[i];
        // Cells are grouped by grid so that each table file is loaded, checked and saved once
        // however many of its cells the row sets.
        if (column.is_cell) cells_by_grid[column.grid_name].push_back(i);
        else assignments.push_back({column.key, row.values[i]});
    }

    // Paths resolve into scratch, so every load and save below works on the site being built,
    // never on the base.
    const app::ProjectFiles files(product_code, scratch);
    std::optional<params::ParameterSet> values;
    // Parameters are loaded only when some key column has a value; otherwise values stays empty
    // and the final parameter check is skipped.
    if (!assignments.empty()) {
        const params::VariantParameters* variant = params::variant_parameters(product_code);
        if (!variant) return fail("product code " + std::to_string(product_code) + " has no parameters");
        params::LoadedParameters loaded = params::load_parameters(*variant, files.parameter_file());
        // Only an unreadable parameter file refuses the site here; the other load states go on
        // with the loaded values.
        if (loaded.state == params::FileState::unreadable)
            return fail("the base's parameter file cannot be read (" + loaded.problem + ")");
        values = std::move(loaded.values);
        // The automatic byte count is refreshed from the scratch folder's network before the
        // assignments; its failure refuses the site only when the automatic count is still on
        // after them, so a row that turns it off passes.
        const params::NetworkByteCounter count = mbus::project_network_counter(scratch);
        const Status counted = params::refresh_auto_count(*values, count);
        if (Status applied = params::apply_assignments(*values, assignments, count, texts); !applied) return applied;
        if (!counted && params::auto_count_on(*values)) return counted;
        // The tables read their limits from the parameter file.
        if (Status saved = write_scratch(files.parameter_file(), params::parameter_file_text(*values)); !saved)
            return saved;
    }

    // The parameter file was written first, so a table model made here takes its limits from the
    // row's new parameters.
    for (const auto& [grid_name, cells] : cells_by_grid) {
        const auto ref = tables::find_grid(product_code, grid_name);
        const fs::path table_file = *files.path(ref->table->file);
        tables::TableModel model = tables::make_table_model(*ref->table, product_code, files);
        const tables::TableLoad load = tables::load_table(model, table_file);
        // A table whose load needs the user's confirmation before saving is refused with that
        // load's message instead of being saved over.
        if (load.save_needs_confirmation()) return fail(load.message());
        for (std::size_t i : cells) {
            const SiteColumn& column = sites.columns[i];
            const int c = model.column_index(ref->grid, column.attribute);
            // Shown is judged for this site's files, which parse_address could not do.
            if (!model.column_shown(ref->grid, c))
                return fail(column.address + ": the column " + column.attribute + " is not shown for this configuration");
            model.set_cell(ref->grid, column.row, c, row.values[i]);
        }
        // Rows are checked only after every cell is set, so the column that fills a row's first
        // column may come anywhere in the table: with 3 used rows, a cell on row 5 is refused
        // unless the row also sets row 5's first column.
        for (std::size_t i : cells) {
            const SiteColumn& column = sites.columns[i];
            const int used = model.used_rows(ref->grid);
            if (column.row > used)
                return fail(column.address + ": row " + std::to_string(column.row) + " is after the last row of " +
                            grid_name + " (" + std::to_string(used) + "); fill its first column too");
        }
        // The table is checked as the windows check it, then saved into scratch.
        if (Status checked = tables::check_table(model, texts); !checked) return checked;
        if (Status saved = write_scratch(table_file, tables::table_document_text(model)); !saved) return saved;
    }

    if (values) {
        // Polls are counted after all tables are written, so the final parameter check sees the
        // row's tables.
        const params::PollCounts polls = params::count_polls(product_code, scratch);
        if (Status checked = params::controllo_dati(*values, polls, texts); !checked) return checked;
    }
    return {};
}

// What writing scratch into the site changes: the files of scratch that
// differ from the site's own, and the project files that the base does not
// have (to remove). The model record, which a site made before sites
// recorded their model lacks, is written too but is no change of the site.
struct SiteChanges {
    // Files to write, by name, with the bytes they should hold.
    std::map<std::string, std::string> write;
    // Project files the site has and the scratch folder lacks.
    std::vector<std::string> remove;
    std::optional<std::string> model_record;
    // The model record is left out, so a site whose only difference is a missing model record
    // counts as unchanged.
    bool empty() const { return write.empty() && remove.empty(); }
};

Result<SiteChanges> site_changes(const fs::path& scratch, const fs::path& site) {
    Status status;
    // Not const so that bytes can be moved out of it below.
    std::map<std::string, std::string> wanted = project_bytes(scratch, status);
    if (!status) return status.failure();
    const std::map<std::string, std::string> held = project_bytes(site, status);
    if (!status) return status.failure();
    SiteChanges changes;
    for (auto& [name, bytes] : wanted) {
        const auto it = held.find(name);
        // A file already holding the same bytes is neither written nor reported.
        if (it != held.end() && it->second == bytes) continue;
        if (name == app::kModelRecordName) changes.model_record = std::move(bytes);
        else changes.write.emplace(name, std::move(bytes));
    }
    // Only known project files are removed; any other file in the site folder stays. The model
    // record is always in wanted, so it is never removed.
    for (const app::ProjectFileInfo& info : app::all_project_files()) {
        const std::string name(info.name);
        if (held.contains(name) && !wanted.contains(name)) changes.remove.push_back(name);
    }
    return changes;
}

// Writes into the site the files of scratch that differ from its own and
// removes the project files that the base does not have.
Status update_site(const fs::path& scratch, const fs::path& site, std::vector<std::string>& written) {
    Result<SiteChanges> changes = site_changes(scratch, site);
    if (!changes) return changes.failure();
    for (const auto& [name, bytes] : changes->write) {
        // Each file is written atomically; a failure stops at that file, and the files already
        // written stay written and listed.
        if (Status saved = write_file_atomically(site / name, bytes); !saved) return saved;
        written.push_back(name);
    }
    // The model record is written but not listed in written, so it changes neither the outcome nor
    // the report.
    if (changes->model_record)
        if (Status saved = write_file_atomically(site / app::kModelRecordName, *changes->model_record); !saved)
            return saved;
    for (const std::string& name : changes->remove) {
        std::error_code ec;
        fs::remove(site / name, ec);
        if (ec) return fail("The file " + (site / name).string() + " cannot be removed: " + ec.message());
        // Removed files are listed with the written ones, so a site whose only change is a removal
        // is reported updated.
        written.push_back(name);
    }
    return {};
}

// The refusals that need no build: a name that is no plain folder name, the
// base itself, a site named twice.
std::optional<std::string> site_name_problem(const SiteRow& row, const std::string& base, std::set<std::string>& done) {
    // The name is checked before any folder is touched, so it cannot lead outside the
    // configurations folder.
    if (!plain_name(row.site)) return "the site name \"" + row.site + "\" is not one plain folder name";
    if (iequals_ascii(row.site, base)) return "the site " + row.site + " is the base configuration itself";
    // Names are kept upper-cased, so "SiteA" and "sitea" collide; the name is kept even when the
    // row is refused later, so a second line with it is refused as a repeat.
    if (!done.insert(to_upper_ascii(row.site)).second) return "the site " + row.site + " appears on an earlier line";
    return std::nullopt;
}

// What every site passes before it is compared or written: a plain name not
// used before, no other model's configuration under that name, and its files
// built in the scratch folder through the checks. Returns why it is refused.
std::optional<std::string> built_site(const fs::path& configurations, const std::string& base,
                                      std::set<std::string>& done, const fs::path& scratch,
                                      const std::map<std::string, std::string>& base_files, int product_code,
                                      const SitesTable& sites, const SiteRow& row, const app::UiTextTable& texts) {
    // Name checks come first, then the model of an existing folder, then the build, so the cheap
    // refusals cost no build.
    if (std::optional<std::string> problem = site_name_problem(row, base, done)) return problem;
    // A site made for another model is never overwritten with this one's.
    if (Status model = app::check_configuration_model(configurations / row.site, product_code); !model)
        return model.message();
    if (Status built = build_site(scratch, base_files, product_code, sites, row, texts); !built) return built.message();
    return std::nullopt;
}

Result<std::map<std::string, std::string>> base_files(const fs::path& configurations, const std::string& base,
                                                      int product_code) {
    std::error_code ec;
    const fs::path base_folder = configurations / base;
    // The base must be one plain name and an existing folder in configurations.
    if (!plain_name(base) || !fs::is_directory(base_folder, ec))
        return fail("Configuration \"" + base + "\" does not exist in " + configurations.string());
    // The base must be made for this product code, like every site built from it.
    if (Status model = app::check_configuration_model(base_folder, product_code); !model) return model.failure();
    Status status;
    std::map<std::string, std::string> files = project_bytes(base_folder, status);
    if (!status) return status.failure();
    return files;
}

// Reports before each site; false when the run is to stop here.
bool go_on(const SiteProgress& progress, const SitesTable& sites, std::size_t done) {
    // Called with done from 0 up to the row count; with 3 rows it reports 0, 1 and 2 with their
    // site names and then 3 of 3 with an empty name, and only that last call returns false.
    const int total = static_cast<int>(sites.rows.size());
    // Cancelling is looked at only before a row, so a row being built always finishes, and a
    // cancelled run skips the final report.
    if (done < sites.rows.size() && progress.cancel != nullptr && progress.cancel->load()) return false;
    if (progress.report)
        progress.report(static_cast<int>(done), total, done < sites.rows.size() ? sites.rows[done].site : std::string());
    return done < sites.rows.size();
}

// A value as the window's list shows it: the position stored for a list
// key as its item's text ("9600", not 5).
std::string shown_value(int product_code, std::string_view place, const std::string& value) {
    const params::VariantParameters* variant = params::variant_parameters(product_code);
    const params::KeyDescriptor* field = variant ? variant->find(place) : nullptr;
    // Only list keys stored as a position are mapped; keys stored in version flags, other kinds
    // and unknown keys keep their value.
    if (!field || field->kind != params::KeyKind::index || field->storage == params::Storage::version_flags)
        return value;
    const auto position = parse_decimal(trim_view(value));
    // A value that is no number or lies outside the item list is shown as it is: with three items,
    // "5" stays "5".
    if (!position || *position < 0 || *position >= static_cast<std::int64_t>(field->items.size())) return value;
    return std::string(field->items[static_cast<std::size_t>(*position)]);
}

SiteValue shown_site_value(int product_code, std::string address, std::string_view place, const std::string& old_value,
                           const std::string& new_value) {
    // Old and new values are mapped alike, so a preview compares item texts with item texts.
    return {std::move(address), shown_value(product_code, place, old_value), shown_value(product_code, place, new_value)};
}

// A column's place as the configuration compare names it.
std::string column_place(const SiteColumn& column) {
    if (!column.is_cell) return column.key;
    // A cell column of grid G, row 2, attribute A reads "G row 2 A", so a preview can match it
    // against a difference's place.
    return column.grid_name + " row " + std::to_string(column.row) + " " + column.attribute;
}

// A column's value in a project folder, as the windows read it.
std::string column_value(int product_code, const fs::path& folder, const SiteColumn& column) {
    const app::ProjectFiles files(product_code, folder);
    if (!column.is_cell) {
        const params::VariantParameters* variant = params::variant_parameters(product_code);
        const params::KeyDescriptor* field = variant ? variant->find(column.key) : nullptr;
        // A key, grid or column unknown to the product gives an empty value.
        if (!field) return {};
        const params::LoadedParameters loaded = params::load_parameters(*variant, files.parameter_file());
        return params::field_value(loaded.values, *field);
    }
    const auto ref = tables::find_grid(product_code, column.grid_name);
    if (!ref) return {};
    tables::TableModel model = tables::make_table_model(*ref->table, product_code, files);
    // The load's result is not looked at here: the value is read from whatever the model then
    // holds.
    tables::load_table(model, *files.path(ref->table->file));
    const int c = model.column_index(ref->grid, column.attribute);
    return c < 0 ? std::string() : model.cell(ref->grid, column.row, c);
}

}  // namespace

Result<SitesTable> read_sites_csv(std::string_view text, int product_code) {
    // A leading UTF-8 byte order mark is dropped so that it does not become part of the first
    // column's name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The separator is chosen from the first line of the text, before blank lines are dropped.
    std::vector<tables::CsvRecord> records = tables::parse_csv(text, detect_separator(text));
    // Blank lines carry no site.
    std::erase_if(records, [](const tables::CsvRecord& r) {
        return std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) { return trim_view(f).empty(); });
    });
    if (records.empty()) return fail("The sites table is empty; its first line names the columns");
    std::vector<std::string> header = records.front().fields;
    // The CSV export ends every line with the separator.
    while (!header.empty() && trim_view(header.back()).empty()) header.pop_back();

    SitesTable sites;
    int site_column = -1;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // Names are trimmed, and duplicates are compared exactly after trimming.
        const std::string address = trim(header[i]);
        if (address.empty()) return fail(line_text(records.front().line) + "column " + std::to_string(i + 1) + " has no name");
        if (!seen.insert(address).second) return fail(line_text(records.front().line) + "the column \"" + address + "\" appears twice");
        // "site" is matched without regard to case; it becomes no SiteColumn, so columns lists
        // every other header field in order.
        if (iequals_ascii(address, "site")) {
            site_column = static_cast<int>(i);
            continue;
        }
        Result<SiteColumn> column = parse_address(product_code, address);
        if (!column) return fail(line_text(records.front().line) + column.failure().message);
        sites.columns.push_back(std::move(*column));
    }
    if (site_column < 0) return fail(line_text(records.front().line) + "the sites table has no column \"site\"");

    for (std::size_t r = 1; r < records.size(); ++r) {
        std::vector<std::string> fields = records[r].fields;
        while (fields.size() > header.size() && trim_view(fields.back()).empty()) fields.pop_back();
        if (fields.size() > header.size())
            return fail(line_text(records[r].line) + "more fields than the header names");
        // Short lines are padded with empty fields, which build_site reads as keeping the base's
        // value.
        fields.resize(header.size());
        SiteRow row;
        row.line = records[r].line;
        // Only the site name is trimmed; values are kept as written.
        row.site = trim(fields[static_cast<std::size_t>(site_column)]);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (static_cast<int>(i) != site_column) row.values.push_back(fields[i]);
        sites.rows.push_back(std::move(row));
    }
    return sites;
}

std::vector<std::string> record_site_versions(const fs::path& configurations, int product_code,
                                              const std::vector<SiteResult>& results, const std::string& source) {
    std::vector<std::string> notices;
    for (const SiteResult& result : results) {
        const fs::path site = configurations / result.site;
        std::vector<RecordOutcome> recorded;
        // Created and updated sites get a save version; a compiled site also gets a compile
        // version whose source ends in ", compile", so an unchanged but compiled site gets only
        // that one.
        if (result.outcome == SiteOutcome::created || result.outcome == SiteOutcome::updated)
            recorded.push_back(record_version(product_code, site, source));
        if (result.compiled) recorded.push_back(record_version(product_code, site, source + ", compile", VersionKind::compile));
        // Only outcomes with a notice are returned; a site whose version was recorded cleanly adds
        // nothing.
        for (const RecordOutcome& outcome : recorded)
            if (!outcome.notice.empty()) notices.push_back(outcome.notice);
    }
    return notices;
}

Result<std::vector<SiteResult>> apply_sites(const fs::path& configurations, int product_code, const std::string& base,
                                            const SitesTable& sites, const app::UiTextTable& texts, SiteRunOptions options) {
    // The base is read once, and its bytes are reused for every row.
    const Result<std::map<std::string, std::string>> base_bytes = base_files(configurations, base, product_code);
    if (!base_bytes) return base_bytes.failure();

    ScratchFolder scratch("braidor-site-");
    std::vector<SiteResult> results;
    std::set<std::string> done;
    // go_on reports progress and looks at cancelling before each row.
    for (std::size_t r = 0; go_on(options.progress, sites, r); ++r) {
        const SiteRow& row = sites.rows[r];
        SiteResult result;
        result.site = row.site;
        result.line = row.line;
        // Each refusal pushes the row's result once and the loop continues with the next row.
        auto refuse = [&](std::string message) {
            result.outcome = SiteOutcome::refused;
            result.message = std::move(message);
            results.push_back(std::move(result));
        };
        if (std::optional<std::string> refused =
                built_site(configurations, base, done, scratch.path(), *base_bytes, product_code, sites, row, texts)) {
            refuse(std::move(*refused));
            continue;
        }
        std::error_code ec;
        fs::path site = configurations / row.site;
        // Another writer of the site (a second run, a command, the
        // configurator) never sees a site whose bank files and parameter file
        // are of different runs.
        app::ConfigurationLock lock;
        // The lock is not taken when the caller already holds it for this site; otherwise the row
        // is refused if the lock cannot be had within kLockWait.
        if (row.site != options.held_by_caller) {
            Result<app::ConfigurationLock> taken = app::ConfigurationLock::take(site, app::kLockWait);
            if (!taken) {
                refuse(taken.failure().message);
                continue;
            }
            lock = std::move(*taken);
        }
        // Existence is checked only once the lock is held.
        const bool exists = fs::is_directory(site, ec);
        if (!exists) {
            // A missing site is created first, and its path as created is used from then on.
            Result<fs::path> created = app::create_configuration(configurations, row.site, texts);
            if (!created) {
                refuse(created.failure().message);
                continue;
            }
            site = *created;
        }
        if (Status updated = update_site(scratch.path(), site, result.written); !updated) {
            refuse(updated.message());
            continue;
        }
        // A new site is created; an existing one is unchanged when nothing was written or removed,
        // else updated.
        result.outcome = !exists ? SiteOutcome::created
                                 : (result.written.empty() ? SiteOutcome::unchanged : SiteOutcome::updated);
        if (options.compile) {
            // The compile runs while the lock is still held; its failure keeps the outcome and
            // adds the message, leaving compiled false.
            const auto compiled = compiler::compile_project(product_code, app::ProjectFiles(product_code, site));
            result.compiled = compiled.ok();
            if (!compiled) result.message = "compile: " + compiled.failure().message;
        }
        results.push_back(std::move(result));
    }
    return results;
}

Result<std::vector<SitePreview>> preview_sites(const fs::path& configurations, int product_code,
                                               const std::string& base, const SitesTable& sites,
                                               const app::UiTextTable& texts, const SiteProgress& progress) {
    const Result<std::map<std::string, std::string>> base_bytes = base_files(configurations, base, product_code);
    if (!base_bytes) return base_bytes.failure();

    ScratchFolder scratch("braidor-site-");
    std::vector<SitePreview> previews;
    std::set<std::string> done;
    for (std::size_t r = 0; go_on(progress, sites, r); ++r) {
        const SiteRow& row = sites.rows[r];
        SitePreview preview;
        preview.site = row.site;
        preview.line = row.line;
        auto refuse = [&](std::string message) {
            preview.outcome = SiteOutcome::refused;
            preview.message = std::move(message);
            previews.push_back(std::move(preview));
        };
        // The same build and checks as apply_sites, but nothing is locked, created or written.
        if (std::optional<std::string> refused =
                built_site(configurations, base, done, scratch.path(), *base_bytes, product_code, sites, row, texts)) {
            refuse(std::move(*refused));
            continue;
        }
        std::error_code ec;
        const fs::path site = configurations / row.site;
        const bool exists = fs::is_directory(site, ec);
        // An existing site's outcome comes from the files that would change; a missing one would
        // be created.
        if (exists) {
            const Result<SiteChanges> changes = site_changes(scratch.path(), site);
            if (!changes) {
                refuse(changes.failure().message);
                continue;
            }
            preview.outcome = changes->empty() ? SiteOutcome::unchanged : SiteOutcome::updated;
        } else {
            preview.outcome = SiteOutcome::created;
        }
        // What the site holds now (the base for a new one) against what it will hold.
        const auto differences =
            compare_configurations(product_code, exists ? site : configurations / base, scratch.path());
        // A failed compare does not refuse the row: the message is shown and each column's value
        // is read from the scratch folder instead.
        if (!differences) preview.message = differences.failure().message;
        std::set<std::string> named;
        // Only columns this row sets are listed; a column without a matching difference shows its
        // built value as both old and new, printed "as now".
        for (std::size_t i = 0; i < sites.columns.size(); ++i) {
            if (i >= row.values.size() || trim_view(row.values[i]).empty()) continue;
            const SiteColumn& column = sites.columns[i];
            const std::string place = column_place(column);
            named.insert(place);
            const ConfigDifference* found = nullptr;
            if (differences)
                for (const ConfigDifference& d : *differences)
                    if (d.place == place) found = &d;
            // Only parameter columns pass a key, so cell values are never mapped to list items.
            const std::string_view key = column.is_cell ? std::string_view() : std::string_view(column.key);
            if (found) {
                preview.values.push_back(
                    shown_site_value(product_code, column.address, key, found->old_value, found->new_value));
            } else {
                const std::string value = column_value(product_code, scratch.path(), column);
                preview.values.push_back(shown_site_value(product_code, column.address, key, value, value));
            }
        }
        // Differences that no column of the row names follow the columns, with the place as their
        // address.
        if (differences)
            for (const ConfigDifference& d : *differences)
                if (!named.contains(d.place))
                    preview.values.push_back(shown_site_value(product_code, d.place, d.place, d.old_value, d.new_value));
        previews.push_back(std::move(preview));
    }
    return previews;
}

std::string_view preview_outcome_text(SiteOutcome outcome) {
    switch (outcome) {
    case SiteOutcome::created: return "will be created";
    case SiteOutcome::updated: return "will be updated";
    case SiteOutcome::unchanged: return "unchanged";
    case SiteOutcome::refused: return "refused";
    }
    // Reached only by a value outside the enumerators, giving empty text.
    return {};
}

std::string site_preview_text(const SitePreview& preview) {
    std::string text = line_text(preview.line) + preview.site + " " + std::string(preview_outcome_text(preview.outcome));
    // A refused site is one line ending in the reason; the others list their values below.
    if (preview.outcome == SiteOutcome::refused) return text + ": " + preview.message + "\n";
    text += "\n";
    for (const SiteValue& value : preview.values) {
        text += "  " + value.address + ": ";
        // Prints, for example, "  PROFINET_IP4: "1" -> "2"" for a change and ""2" (as now)" for a
        // value kept.
        text += value.changes() ? "\"" + value.old_value + "\" -> \"" + value.new_value + "\""
                                : "\"" + value.new_value + "\" (as now)";
        text += "\n";
    }
    if (!preview.message.empty()) text += "  " + preview.message + "\n";
    return text;
}

std::string_view site_outcome_text(SiteOutcome outcome) {
    switch (outcome) {
    case SiteOutcome::created: return "created";
    case SiteOutcome::updated: return "updated";
    case SiteOutcome::unchanged: return "unchanged";
    case SiteOutcome::refused: return "refused";
    }
    // Reached only by a value outside the enumerators, giving empty text.
    return {};
}

std::string site_report_line(const SiteResult& result) {
    std::string text = line_text(result.line) + result.site + " " + std::string(site_outcome_text(result.outcome));
    if (result.outcome == SiteOutcome::refused) return text + ": " + result.message;
    if (!result.written.empty()) {
        text += " (";
        for (std::size_t i = 0; i < result.written.size(); ++i) text += (i ? ", " : "") + result.written[i];
        text += ")";
    }
    if (result.compiled) text += ", compiled";
    if (!result.message.empty()) text += "; " + result.message;
    return text;
}

}  // namespace braidor::project

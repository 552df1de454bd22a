/*
 * Describes the SNMP trap access table as compile-time data: a read grid and a write grid of
 * column descriptors, each with a check order that mixes per-column checks and row rules, bundled
 * into one TableDescriptor that snmp_trap_table returns. Before the window is built, prepare turns
 * the context's product code into a positions limit and into the flags that show the On CMD
 * column, the Conversion column and the write page. client_width and the column descriptors then
 * read those flags. The row rules take their message ids from a Page record, so one rule body
 * serves both pages. distinct_descriptions spans both grids and runs only once every row has
 * passed.
 */
#include "tables/snmp_tables.h"

#include <algorithm>
#include <set>

#include "app/ui_text.h"
#include "common/text.h"
#include "params/parameter_document.h"
#include "tables/table_model.h"
#include "tables/value_ops.h"

namespace braidor::tables {
namespace {

using sv = std::string_view;

// The version comment of each SNMP variant.
constexpr int kV1202[] = {15, 21, 37};
constexpr int kV1103[] = {16};
constexpr int kV1200[] = {17, 20};
constexpr int kV1700[] = {18, 1018};
constexpr int kV1506[] = {19};
constexpr int kV1002[] = {30};
constexpr int kV1001[] = {32, 33};
constexpr int kV1000[] = {34, 35};
// Each entry gives one version text to the codes of its list; no code appears in two lists, so
// each code gets at most one text.
constexpr VersionOverride kVersions[] = {
    {kV1202, "1.202"}, {kV1103, "1.103"}, {kV1200, "1.200"}, {kV1700, "1.700"},
    {kV1506, "1.506"}, {kV1002, "1.002"}, {kV1001, "1.001"}, {kV1000, "1.000"},
};

// Which variants show "On CMD", "Conversion" and the write page.
constexpr int kNoOnCommand[] = {18, 19, 20, 21, 30, 33, 35, 1018};
// Codes here always get the Conversion column; codes of the next list get it only when
// snmp_map_type of the parameter file returns 1, as prepare decides.
constexpr int kConversionAlways[] = {21, 30, 33, 35, 1018};
constexpr int kConversionByMapType[] = {17, 18, 19};
constexpr int kNoWritePage[] = {21};

constexpr sv kCommunities[] = {"Public", "Private"};
constexpr sv kTypes[] = {"Int", "String"};
constexpr sv kBits[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
constexpr sv kConversions[] = {"None",       "Float",        "Float * 10",  "Float * 100",
                               "Float * 1000", "Float / 10", "Float / 100", "Float / 1000",
                               "Int * 10",   "Int * 100",    "Int * 1000"};

// prepare stores this as the limit that the Position column builds its list from; kMaxTime_ms
// bounds the Time cell of a timer row.
constexpr std::int64_t kPositions = 1024;
constexpr std::int64_t kMaxTime_ms = 1000000000;

// What differs between the read and the write page in the rules that span
// columns.
struct Page {
    int time_message;  // -1: the page has no timer
    int string_bit_message;
    int bits_message;
    int bytes_message;
    int ip_message;    // -1: the page has no IP address
};
// The numbers are UI text ids handed to page_failure, and these ids are all that differ between
// the read and the write page's rules.
constexpr Page kReadPage{1062, 1065, 1066, 1067, 1068};
constexpr Page kWritePage{-1, 1072, 1073, 1074, -1};

// Type is compared after trimming and upper-casing, so " int " counts as Int; anything else, empty
// included, is treated as a string by the rules below.
bool is_int_type(const RowView& row) { return to_upper_ascii(trim_view(row.cell("Type"))) == "INT"; }

std::optional<std::int64_t> integer_cell(const RowView& row, sv attribute) {
    return parse_integer(trim_view(row.cell(attribute)));
}

// The failure carries both the id and its text, so callers can match the id against the grid's
// table_messages.
Failure page_failure(int message, const app::UiTextTable& texts) { return Failure{message, texts[message]}; }

// Only rows whose On_Timer is Y (in any case) are checked: Time must then be an integer from 1 to
// 1000000000 ms, so "0" or "1.5" fail and "1000" passes. The rule exists on the read page alone,
// hence kReadPage.
std::optional<Failure> time_rule(const RowView& row, const app::UiTextTable& texts) {
    if (to_upper_ascii(trim_view(row.cell("On_Timer"))) != "Y") return std::nullopt;
    const auto time = integer_cell(row, "Time");
    if (time && *time >= 1 && *time <= kMaxTime_ms) return std::nullopt;
    return page_failure(kReadPage.time_message, texts);
}

// A String row must keep Bit at "0", while an Int row may use any bit; Type String with Bit 3
// fails with the page's string-bit text.
std::optional<Failure> string_bit_rule(const Page& page, const RowView& row, const app::UiTextTable& texts) {
    if (is_int_type(row) || trim_view(row.cell("Bit")) == "0") return std::nullopt;
    return page_failure(page.string_bit_message, texts);
}

// Int values are counted in bits (1 ... 64), strings in bytes (1 ... 16).
std::optional<Failure> size_rule(const Page& page, const RowView& row, const app::UiTextTable& texts) {
    const bool bits = is_int_type(row);
    const auto count = integer_cell(row, "NumBits");
    if (count && *count >= 1 && *count <= (bits ? 64 : 16)) return std::nullopt;
    return page_failure(bits ? page.bits_message : page.bytes_message, texts);
}

// Passes when parse_ip_address reports no error for the trimmed cell; only the read page has an IP
// column.
std::optional<Failure> ip_rule(const RowView& row, const app::UiTextTable& texts) {
    if (!parse_ip_address(trim_view(row.cell("IP_Address"))).error) return std::nullopt;
    return page_failure(kReadPage.ip_message, texts);
}

// These wrappers fix the page, because a CheckStep rule takes only the row and the texts.
std::optional<Failure> read_string_bit(const RowView& r, const app::UiTextTable& t) { return string_bit_rule(kReadPage, r, t); }
std::optional<Failure> write_string_bit(const RowView& r, const app::UiTextTable& t) { return string_bit_rule(kWritePage, r, t); }
std::optional<Failure> read_size(const RowView& r, const app::UiTextTable& t) { return size_rule(kReadPage, r, t); }
std::optional<Failure> write_size(const RowView& r, const app::UiTextTable& t) { return size_rule(kWritePage, r, t); }

// The descriptions of every checked row of both pages differ from each
// other (an empty description too).
std::optional<Failure> distinct_descriptions(const TableModel& model, const app::UiTextTable& texts) {
    std::set<std::string, std::less<>> seen;
    for (int g = 0; g < model.grid_count(); ++g) {
        const int enable = model.grid(g).enable_column;
        const int description = model.column_index(g, "Description");
        for (int row = 1; row <= model.used_rows(g); ++row) {
            if (model.cell(g, row, enable) != "Y") continue;
            if (!seen.emplace(trim_view(model.cell(g, row, description))).second) return page_failure(1080, texts);
        }
    }
    return std::nullopt;
}

constexpr ColumnCheck in_list(int message) { return {CheckKind::in_list, message}; }
constexpr ColumnCheck not_blank(int message) { return {CheckKind::not_blank, message}; }
constexpr ColumnCheck identifier(int message, bool first_lower) {
    ColumnCheck check{CheckKind::identifier, message};
    check.first_lower = first_lower;
    return check;
}

// Base builder: every column loads an absent attribute as an empty cell unless a later builder
// sets another load_default.
constexpr ColumnDescriptor text(int header, sv attribute, int hint, ColumnCheck check = {}) {
    ColumnDescriptor c;
    c.header_text = header;
    c.attribute = attribute;
    c.load_default = "";
    c.check = check;
    c.hint_text = hint;
    return c;
}
constexpr ColumnDescriptor check_box(int header, sv attribute, int hint, sv load_default, sv empty = {}) {
    ColumnDescriptor c = text(header, attribute, hint);
    c.editor = EditorKind::check;
    c.load_default = load_default;
    c.empty_value = empty;
    return c;
}
constexpr ColumnDescriptor list(int header, sv attribute, int hint, std::span<const sv> items, ColumnCheck check) {
    ColumnDescriptor c = text(header, attribute, hint, check);
    c.editor = EditorKind::list;
    c.items = items;
    return c;
}
// A free-text list: Public and Private are offered, yet any name that passes the identifier check
// is accepted.
constexpr ColumnDescriptor community(int header, int hint, int message) {
    ColumnDescriptor c = list(header, "Community_Name", hint, kCommunities, identifier(message, false));
    c.free_text = true;
    return c;
}
// The list has no fixed items; its items come from the limit that prepare stores under
// kSnmpPositionsLimit, and in_list checks the cell against those same items.
constexpr ColumnDescriptor position(int header, int hint, int message) {
    ColumnDescriptor c = list(header, "Position", hint, {}, in_list(message));
    c.items_to_limit = kSnmpPositionsLimit;
    return c;
}
// Shown only when prepare set kSnmpConversionFlag; rows loaded without the attribute start at
// None.
constexpr ColumnDescriptor conversion(int header, int hint, int message) {
    ColumnDescriptor c = list(header, "Conversion", hint, kConversions, in_list(message));
    c.load_default = "None";
    c.shown_when = kSnmpConversionFlag;
    return c;
}
constexpr ColumnDescriptor ip_address(int header, int hint) {
    ColumnDescriptor c = text(header, "IP_Address", hint);
    c.width_chars = 15;
    return c;
}
constexpr ColumnDescriptor on_command() {
    ColumnDescriptor c = check_box(1021, "On_Command", 1043, "N");
    c.shown_when = kSnmpOnCommandFlag;
    return c;
}

// Column order is fixed, because kReadChecks refers to columns by their index in this array (1
// Community_Name, 2 Type, 7 Position, 8 Bit, 10 Description, 12 Conversion).
constexpr ColumnDescriptor kReadColumns[] = {
    check_box(1017, "Enable", 1039, "Y", "Y"),
    community(1018, 1040, 1076),
    list(1019, "Type", 1041, kTypes, not_blank(1061)),
    check_box(1020, "On_Change", 1042, "N"),
    on_command(),
    check_box(1022, "On_Timer", 1044, "N"),
    text(1023, "Time", 1045),
    position(1024, 1046, 1063),
    list(1025, "Bit", 1047, kBits, in_list(1064)),
    text(1026, "NumBits", 1048),
    text(1027, "Description", 1049, identifier(1077, true)),
    ip_address(1028, 1050),
    conversion(1081, 1083, 1085),
    text(1029, "Mnemonic", 1051),
};
// Type is checked before the string-bit and size rules that read it, and Bit before the string-bit
// rule. Time, NumBits and IP_Address are checked only through rules, and Enable, the other check
// boxes and Mnemonic have no step.
constexpr CheckStep kReadChecks[] = {
    {1}, {2}, {-1, time_rule}, {7}, {8}, {-1, read_string_bit}, {-1, read_size}, {10}, {-1, ip_rule}, {12},
};

constexpr ColumnDescriptor kWriteColumns[] = {
    check_box(1031, "Enable", 1052, "Y", "Y"),
    community(1032, 1053, 1078),
    list(1033, "Type", 1054, kTypes, not_blank(1069)),
    position(1034, 1055, 1070),
    list(1035, "Bit", 1056, kBits, in_list(1071)),
    text(1036, "NumBits", 1057),
    text(1037, "Description", 1058, identifier(1079, true)),
    conversion(1082, 1084, 1086),
    text(1038, "Mnemonic", 1059),
};
// These are indexes into kWriteColumns: 1 Community_Name, 2 Type, 3 Position, 4 Bit, 6
// Description, 7 Conversion. This page has no timer or IP rule.
constexpr CheckStep kWriteChecks[] = {
    {1}, {2}, {3}, {4}, {-1, write_string_bit}, {-1, write_size}, {6}, {7},
};

// Both pages share these settings: at most 256 rows, Community_Name (column 1) as the key whose
// blank ends the table, and Enable (column 0) deciding which rows check_row examines.
constexpr GridDescriptor grid(sv name, sv section, sv control, int tab, std::span<const ColumnDescriptor> columns,
                              std::span<const CheckStep> checks, int number_text, sv shown_when) {
    GridDescriptor g;
    g.name = name;
    g.section = section;
    g.control = control;
    g.tab_text = tab;
    g.row_limit = 256;
    g.key_column = 1;
    g.enable_column = 0;
    g.error_prefix = 1060;
    g.delete_question = 1075;
    g.columns = columns;
    g.check_order = checks;
    g.row_number_text = number_text;
    g.shown_when = shown_when;
    g.numbers_enabled_rows = true;
    return g;
}

// The write grid carries kSnmpWritePageFlag as its shown_when, and prepare withholds that flag for
// the codes of kNoWritePage.
constexpr GridDescriptor kGrids[] = {
    grid("snmp-read", "SNMP_Trap_Read", "ACG_SNMP_Read", 1008, kReadColumns, kReadChecks, 1016, {}),
    grid("snmp-write", "SNMP_Trap_Write", "ACG_SNMP_Write", 1009, kWriteColumns, kWriteChecks, 1030,
         kSnmpWritePageFlag),
};

bool listed(std::span<const int> codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// Runs before the descriptors are read and sets everything they test: the positions limit for
// every code, then each flag unless the code is listed against it. Example: code 19 gets no On CMD
// flag, does get the write page, and gets Conversion only if its parameter file's map type is 1.
void prepare(TableContext& context, const std::string& parameter_file) {
    const int code = context.product_code;
    context.limits[std::string(kSnmpPositionsLimit)] = kPositions;
    if (!listed(kNoOnCommand, code)) context.flags.insert(std::string(kSnmpOnCommandFlag));
    if (!listed(kNoWritePage, code)) context.flags.insert(std::string(kSnmpWritePageFlag));
    const bool conversion =
        listed(kConversionAlways, code) || (listed(kConversionByMapType, code) && snmp_map_type(parameter_file) == 1);
    if (conversion) context.flags.insert(std::string(kSnmpConversionFlag));
}

// Widens the window for each optional read column; with both On CMD and Conversion shown, the
// width is 1010 + 70 + 110 = 1190.
int client_width(const TableContext& context) {
    int width = 1010;
    if (context.flag(kSnmpOnCommandFlag)) width += 70;
    if (context.flag(kSnmpConversionFlag)) width += 110;
    return width;
}

// Being constexpr, this builds kTable at compile time, and snmp_trap_table hands out that same
// object on every call.
constexpr TableDescriptor make_table() {
    TableDescriptor t;
    t.id = "snmp-trap";
    t.root = "SNMP_Trap";
    t.row_element = "row";
    t.grids = kGrids;
    t.versions = kVersions;
    t.prepare = prepare;
    t.client_width = client_width;
    t.window = WindowLayout{"TFSNMP_Trap_Access", 1001, 1000, 1002, 1003, 1004, 1005, 1006, 1007, false, 420, true};
    t.table_rule = distinct_descriptions;
    return t;
}

constexpr TableDescriptor kTable = make_table();

}  // namespace

// A missing or unreadable file yields 1, which shows the Conversion column for the codes of
// kConversionByMapType. A missing element, or text that parse_decimal rejects, yields 0; a parsed
// number is converted with static_cast<int>.
int snmp_map_type(const std::string& parameter_file) {
    params::ParameterDocument doc;
    if (doc.load(parameter_file).state != XmlLoadState::ok) return 1;
    const auto text = doc.text("SNMP_MapType");
    if (!text) return 0;
    const auto number = parse_decimal(trim_view(*text));
    return number ? static_cast<int>(*number) : 0;
}

const TableDescriptor& snmp_trap_table() { return kTable; }

}  // namespace braidor::tables

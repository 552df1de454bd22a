// Table files of a few rows each (the largest values, optional attributes
// left out, rows that are not used) are compiled and the bank files read
// back through the bank dump: every field of every used row must come back
// with the value written into the table file. The expected entries are made
// from the written rows by one checker over a table of grids, each grid
// saying which attribute comes back in which field.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/variant.h"
#include "common/text.h"
#include "compiler/bank_dump.h"
#include "compiler/recipes.h"
#include "compiler/sections.h"
#include "core/compiler/compiler_test_support.h"
#include "core/compiler/round_trip_tables.h"
#include "tables/table_registry.h"

namespace braidor::compiler {
namespace {

using namespace test;  // the grids and their rows
using Fields = std::map<std::string, std::string, std::less<>>;

// Writing the files -----------------------------------------------------------

const test::Keys kMeterKeys = {{"Meter_Baud", "6"}, {"Meter_Par", "2"}, {"Meter_Req_Delay", "250"}};

// Where a grid lives in the table registry; both pointers stay null when no grid has the name.
struct TableOf {
    const tables::TableEntry* table = nullptr;
    const tables::GridDescriptor* grid = nullptr;
};

// Linear search over every grid of every registered table; the first grid with a matching name
// wins.
TableOf table_of(sv grid_name) {
    for (const tables::TableEntry& table : tables::all_tables())
        for (const tables::GridDescriptor& grid : table.descriptor->grids)
            if (grid.name == grid_name) return {&table, &grid};
    return {};
}

app::ProjectFile file_of(const Grid& grid) {
    // The meter grids are looked up in no table, because write_tables puts them into the M-Bus
    // file itself.
    if (grid.name == kMeterNodesGrid || grid.name == kMeterVariablesGrid) return app::ProjectFile::MBus;
    const TableOf found = table_of(grid.name);
    EXPECT_NE(found.table, nullptr) << grid.name;
    // A grid missing from the registry is recorded as a failure and ParGen is returned, so the
    // calling test keeps running.
    return found.table != nullptr ? found.table->file : app::ProjectFile::ParGen;
}

// Returns the first written value of the attribute; nullopt means the row leaves the attribute
// out, which differs from an empty value.
std::optional<sv> value_of(const Row& row, sv attribute) {
    for (const auto& [name, value] : row.written)
        if (name == attribute) return value;
    return std::nullopt;
}

// The attributes of the row that go into `file`.
void put_attributes(pugi::xml_node element, const Grid& grid, const Row& row, std::optional<app::ProjectFile> file) {
    for (const auto& [name, value] : row.written) {
        const auto column = std::find_if(grid.columns.begin(), grid.columns.end(),
                                         [&](const Column& c) { return c.attribute == name; });
        // An attribute with no column, or a column without its own file, counts as nullopt and so
        // goes into the main file when file is nullopt.
        const std::optional<app::ProjectFile> own = column == grid.columns.end() ? std::nullopt : column->file;
        if (own == file) element.append_attribute(std::string(name).c_str()) = std::string(value).c_str();
    }
}

std::string text_of(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out);
    return out.str();
}

// The files of the tables: each grid's rows under its section of the table's
// document; the frame info rows in their own files; the meter variables
// inside their nodes.
void write_tables(const test::Project& project, const std::vector<const GridRows*>& tables) {
    // One document per project file, created on first use; the lambda adds the root element only
    // while the document has none, so later grids of the same file share it.
    std::map<app::ProjectFile, pugi::xml_document> documents;
    const auto document = [&](app::ProjectFile file, sv root) -> pugi::xml_node {
        pugi::xml_document& doc = documents[file];
        if (!doc.document_element()) doc.append_child(std::string(root).c_str());
        return doc.document_element();
    };
    // Node elements in the order their rows were written; a variable row's node is an index into
    // this vector, so the node rows must come first, otherwise at() throws.
    std::vector<pugi::xml_node> meter_nodes;
    for (const GridRows* rows : tables) {
        const Grid& grid = rows->grid;
        if (grid.name == kMeterNodesGrid || grid.name == kMeterVariablesGrid) {
            pugi::xml_node root = document(app::ProjectFile::MBus, "M-Bus_Network");
            for (const Row& row : rows->rows) {
                // A negative node marks a node row; every other row becomes a variable inside the
                // node it names.
                pugi::xml_node element = row.node < 0 ? meter_nodes.emplace_back(root.append_child("Nodo"))
                                                      : meter_nodes.at(static_cast<std::size_t>(row.node))
                                                            .append_child("Variabile");
                put_attributes(element, grid, row, std::nullopt);
            }
            continue;
        }
        const TableOf found = table_of(grid.name);
        ASSERT_NE(found.table, nullptr) << grid.name;
        pugi::xml_node parent = document(found.table->file, found.table->descriptor->root);
        // Each grid with a section name gets its own new section element under the root.
        if (!found.grid->section.empty()) parent = parent.append_child(std::string(found.grid->section).c_str());
        const std::string row_element(found.table->descriptor->row_element);
        for (const Row& row : rows->rows) put_attributes(parent.append_child(row_element.c_str()), grid, row, std::nullopt);
        // Columns kept in a file of their own, one row element per row.
        std::set<app::ProjectFile> others;
        for (const Column& column : grid.columns)
            if (column.file) others.insert(*column.file);
        for (app::ProjectFile other : others) {
            // CanRecInfo gets the receive root; every other file named by a column gets the send
            // root.
            const sv root = other == app::ProjectFile::CanRecInfo ? "Receive_Frames_Info" : "Send_Frames_Info";
            pugi::xml_node info = document(other, root);
            for (const Row& row : rows->rows) put_attributes(info.append_child("row"), grid, row, other);
        }
    }
    // Each document is written under its project file's name.
    for (const auto& [file, doc] : documents)
        project.write(std::string(app::project_file_info(file).name), text_of(doc));
}

// The expected entries ---------------------------------------------------------

struct PartKey {
    // Identifies one part of one dumped section; the defaulted ordering lets it key std::map and
    // std::set.
    std::string section;
    std::string part;
    auto operator<=>(const PartKey&) const = default;
};

struct ExpectedPart {
    // Entry numbers start at 1 and count only the used rows of grids with that part.
    std::map<std::size_t, Fields> entries;  // by entry number
    // Fields the compile fills on its own; expect_part does not compare them.
    std::set<std::string, std::less<>> computed;
};

struct Expected {
    std::map<PartKey, ExpectedPart> parts;
    std::map<std::string, std::string> block_fields;  // field of every parameter block that has it
    std::map<std::string, std::size_t> counts;        // count field of the main block: used rows
};

// A grid without an enable attribute uses every row; a row without the enable value falls back to
// used_without_enable; otherwise the value is trimmed and upper-cased before comparing, so " yes "
// becomes "YES".
bool row_used(const Grid& grid, const Row& row) {
    if (grid.enable.empty()) return true;
    const auto value = value_of(row, grid.enable);
    if (!value) return grid.used_without_enable;
    return to_upper_ascii(trim_view(*value)) == grid.enable_on;
}

// Treats the field as a decimal number, empty meaning 0, and sets one bit: field "1" with bit 2
// becomes "5".
void or_bit(std::string& field, int bit) {
    const std::uint64_t value = field.empty() ? 0 : std::stoull(field);
    field = std::to_string(value | (std::uint64_t{1} << bit));
}

// The value a column gives its field; nothing when the row lacks the attribute
// and the column names no value for that.
std::optional<std::string> shown(const Column& column, std::optional<sv> value) {
    // A missing attribute yields the column's absent value, or nothing when that is empty.
    if (!value) return column.absent.empty() ? std::nullopt : std::optional<std::string>(column.absent);
    switch (column.back) {
    case Back::number: {
        const auto parsed = parse_integer(trim_view(*value));
        EXPECT_TRUE(parsed.has_value()) << column.attribute << " " << *value;
        // An unparsable number records a failure and yields "-1".
        return std::to_string(parsed.value_or(-1));
    }
    case Back::text:
        return "\"" + std::string(*value) + "\"";
    case Back::ip:
        return std::string(*value);
    case Back::flag:
    case Back::choice:
        break;
    }
    // flag and choice both end here: the trimmed, upper-cased value's index in choices, 0 when not
    // listed; with choices {"OFF", "ON"} the value "on" gives "1".
    const std::string upper = to_upper_ascii(trim_view(*value));
    const auto found = std::find(column.choices.begin(), column.choices.end(), upper);
    return std::to_string(found == column.choices.end() ? 0 : found - column.choices.begin());
}

// Rows of grids with a part become numbered entries of that part; rows of grids without one become
// a row bitmap kept as a block field.
Expected expected_entries(const std::vector<const GridRows*>& tables, const std::vector<sv>& not_read) {
    Expected expected;
    std::map<PartKey, std::size_t> numbers;
    std::vector<bool> nodes_used;
    for (const GridRows* rows : tables) {
        const Grid& grid = rows->grid;
        // Every count field of the grid starts at 0, so a grid with no used rows still expects a
        // count of 0.
        for (const auto& [name, count] : count_fields())
            if (name == grid.name) expected.counts.try_emplace(std::string(count), 0);
        const PartKey key{std::string(grid.section), std::string(grid.part)};
        ExpectedPart& part = expected.parts[key];
        part.computed.insert(grid.computed.begin(), grid.computed.end());
        // Row r sets bit r % 8 of byte r / 8; only row 9 used gives byte 1 = 0x02, shown as "00 02
        // 00 ..." over all 16 bytes.
        std::vector<std::uint8_t> bitmap(16, 0);
        for (std::size_t r = 0; r < rows->rows.size(); ++r) {
            const Row& row = rows->rows[r];
            bool used = row_used(grid, row);
            // nodes_used follows the node rows in order; a variable row is used only if its own
            // enable and its node's are both on.
            if (grid.name == kMeterNodesGrid) nodes_used.push_back(used);
            if (row.node >= 0) used = used && nodes_used.at(static_cast<std::size_t>(row.node));
            if (grid.part.empty()) {
                if (used) bitmap[r / 8] |= static_cast<std::uint8_t>(1u << (r % 8));
                continue;
            }
            if (!used) continue;
            for (const auto& [name, count] : count_fields())
                if (name == grid.name) ++expected.counts[std::string(count)];
            // Numbers grow per PartKey over used rows only, so an unused row leaves no gap in the
            // numbering.
            const std::size_t number = ++numbers[key];
            Fields& fields = part.entries[number];
            for (const auto& [name, value] : grid.constant) fields[std::string(name)] = value;
            for (const Column& column : grid.columns) {
                // An attribute the product code does not read gets no expected field, so
                // expect_part then requires the dumped field to be zero.
                if (std::find(not_read.begin(), not_read.end(), column.attribute) != not_read.end()) continue;
                const auto value = value_of(row, column.attribute);
                // A column with its own part writes into that part's entry with the same number.
                Fields& target = column.part.empty()
                                     ? fields
                                     : expected.parts[{std::string(grid.section), std::string(column.part)}].entries[number];
                if (column.back == Back::flag) {
                    std::string& field = target[std::string(column.field)];
                    // A flag field starts at "0", so the field is expected even when no bit is
                    // set.
                    if (field.empty()) field = "0";
                    if (value && to_upper_ascii(trim_view(*value)) == column.on) or_bit(field, column.bit);
                    continue;
                }
                if (const auto text = shown(column, value)) target[std::string(column.field)] = *text;
            }
            // Derived values are set last and overwrite any column value of the same field.
            for (const auto& [name, value] : row.derived) fields[std::string(name)] = value;
        }
        if (grid.part.empty()) {
            // A grid without a part yields no entries, only the bitmap under its first column's
            // field name.
            expected.parts.erase(key);
            std::string hex;
            for (std::uint8_t byte : bitmap) {
                static const char* const digits = "0123456789ABCDEF";
                hex += std::string(hex.empty() ? "" : " ") + digits[byte >> 4] + digits[byte & 15];
            }
            expected.block_fields[std::string(grid.columns.at(0).field)] = hex;
        }
    }
    return expected;
}

// Zero as the dump shows it: a number, an IP address or an empty quoted text.
bool is_zero(const std::string& text) { return text == "0" || text == "0.0.0.0" || text == "\"\""; }

// Renders the fields as " name=value" pairs for failure messages.
std::string entry_text(const Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) text += " " + name + "=" + value;
    return text;
}

// Compares the dumped entries of one part with the expected ones: every
// field of every used row as written, every other field zero, no entry more.
void expect_part(const DumpedPart& dumped, const ExpectedPart& expected, const std::string& where) {
    // Numbers of the dumped entries; expected entries never seen are checked after the loop.
    std::set<std::size_t> seen;
    for (const DumpedEntry& entry : dumped.entries) {
        seen.insert(entry.number);
        const auto found = expected.entries.find(entry.number);
        const Fields dumped_fields(entry.fields.begin(), entry.fields.end());
        if (found == expected.entries.end()) {
            ADD_FAILURE() << where << ": entry " << entry.number << " comes from no row:" << entry_text(dumped_fields);
            continue;
        }
        const Fields& want = found->second;
        for (const auto& [name, value] : dumped_fields) {
            // Computed fields are skipped; other dumped fields with no expected value must be
            // zero.
            if (expected.computed.contains(name)) continue;
            const auto field = want.find(name);
            if (field == want.end())
                EXPECT_TRUE(is_zero(value)) << where << " entry " << entry.number << ": " << name << "=" << value
                                            << " where no cell of the row goes";
            else
                EXPECT_EQ(value, field->second) << where << " entry " << entry.number << ": " << name;
        }
        // An expected field missing from the dump passes only when its expected value is zero.
        for (const auto& [name, value] : want)
            EXPECT_TRUE(dumped_fields.contains(name) || is_zero(value))
                << where << " entry " << entry.number << ": no field " << name << " (" << value << ")";
    }
    for (const auto& [number, want] : expected.entries) {
        if (seen.contains(number)) continue;
        // An entry that holds nothing but zeros is an empty table's entry.
        EXPECT_TRUE(std::all_of(want.begin(), want.end(), [](const auto& f) { return is_zero(f.second); }))
            << where << ": entry " << number << " is missing:" << entry_text(want);
    }
}

// Writes the project, compiles it and dumps every bank file.
std::vector<BankDump> compile_and_dump(int code, bool variable_map, const test::Keys& parameters,
                                       const std::vector<const GridRows*>& tables) {
    test::Project project;
    // Parameters are written before the tables; project.build then supplies the bank files for the
    // product code.
    project.write_parameters(parameters);
    write_tables(project, tables);
    std::vector<BankDump> dumps;
    for (const BankFile& file : project.build(code)) {
        // A dump that fails is recorded and skipped; a dump with a problem or a section noted as
        // not decoded fails as well.
        auto dump = dump_bank_file(code, variable_map, file.name, file.bytes);
        EXPECT_TRUE(dump.ok()) << file.name;
        if (!dump.ok()) continue;
        EXPECT_EQ(dump->problem, "") << file.name;
        for (const DumpedSection& section : dump->sections)
            EXPECT_EQ(section.note.find("not decoded"), std::string::npos) << file.name << " " << section.name;
        dumps.push_back(std::move(*dump));
    }
    return dumps;
}

// First field with that name, or nullopt.
std::optional<std::string> field_of(const DumpedFields& fields, sv name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

// Checks every expected part and block field in the dumps.
void expect_round_trip(const std::vector<BankDump>& dumps, const Expected& expected) {
    std::set<PartKey> parts_found;
    std::size_t blocks_with_fields = 0;
    std::size_t count_blocks = 0;
    for (const BankDump& dump : dumps) {
        for (const DumpedSection& section : dump.sections) {
            const std::string where = dump.file + " " + section.name;
            // Only these two blocks carry the count fields; each expected count must appear with
            // the number of used rows.
            if (section.name == "main parameter block" || section.name == "M-Bus second parameter block") {
                ++count_blocks;
                for (const auto& [name, count] : expected.counts)
                    EXPECT_EQ(field_of(section.fields, name).value_or("(none)"), std::to_string(count))
                        << where << ": " << name;
            }
            // Every parameter block is checked for the block fields present, but is counted only
            // if it has all of them; block sections have no parts, so the loop moves on.
            if (section.name.ends_with("parameter block")) {
                bool has_all = !expected.block_fields.empty();
                for (const auto& [name, value] : expected.block_fields) {
                    const auto field = field_of(section.fields, name);
                    has_all = has_all && field.has_value();
                    if (field) {
                        EXPECT_EQ(*field, value) << where << ": " << name;
                    }
                }
                blocks_with_fields += has_all ? 1 : 0;
                continue;
            }
            for (const DumpedPart& part : section.parts) {
                const PartKey key{section.name, part.name};
                const auto found = expected.parts.find(key);
                // Parts the tables do not describe are skipped.
                if (found == expected.parts.end()) continue;
                parts_found.insert(key);
                if (section.name == kMeterSection) {
                    EXPECT_EQ(section.note, "") << where;
                }
                expect_part(part, found->second, where + " / " + part.name);
            }
        }
    }
    // Each expected part must turn up in at least one bank file, and if there are block fields or
    // counts, at least one block must carry them.
    for (const auto& [key, part] : expected.parts)
        EXPECT_TRUE(parts_found.contains(key)) << "no " << key.section << " / " << key.part << " in any bank file";
    if (!expected.block_fields.empty()) {
        EXPECT_GT(blocks_with_fields, 0u);
    }
    if (!expected.counts.empty()) {
        EXPECT_GT(count_blocks, 0u);
    }
}

// One product code: its parameters and the tables written for it.
struct Case {
    int code;
    bool variable_map;
    test::Keys parameters;
    std::vector<const GridRows*> tables;
    std::vector<sv> not_read = {};  // attributes the product code leaves out of its bank files
};

const std::vector<const GridRows*> kCanTables = {&kCanReceiveRows, &kCanSendRows};
const std::vector<const GridRows*> kModbusTables = {&kModbusReadRows, &kModbusWriteRows};
const std::vector<const GridRows*> kSnmpTables = {&kSnmpReadRows, &kSnmpWriteRows};
const std::vector<const GridRows*> kCanopenTables = {&kSdoServerReadRows, &kSdoServerWriteRows, &kSdoClientReadRows,
                                                     &kSdoClientWriteRows, &kPdoReceiveRows,    &kPdoTransmitRows,
                                                     &kNodeGuardRows,      &kRestartRows};

// Takes a by value and appends b, so both input lists stay unchanged.
std::vector<const GridRows*> joined(std::vector<const GridRows*> a, const std::vector<const GridRows*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CompileDumpRoundTrip, EveryFieldOfEveryUsedRowComesBackAsWritten) {
    // The meter keys plus a variable SNMP map, for the second case of product code 21.
    test::Keys meter_variable = kMeterKeys;
    meter_variable.emplace_back("SNMP_MAP", "Variable");
    const Case cases[] = {
        {0, false, {}, kCanTables},
        {1, false, {}, {&kDeviceNetRows}},
        {4, false, {}, kModbusTables, {"Format_SNMP"}},
        {6, false, {{"J1939_TIMEOUT", "5"}}, {&kJ1939ReceiveRows, &kJ1939SendRows}},
        {7, false, {{"NMEA2000_TIMEOUT", "3"}}, {&kNmeaReceiveRows, &kNmeaSendRows}},
        {8, false, {}, kCanopenTables},
        {10, false, kMeterKeys, {&kMeterNodeRows, &kMeterVariableRows}, {"Post_Operation", "Conv_Float"}},
        {11, false, {}, {&kModbusTcpReadRows, &kModbusTcpWriteRows}, {"Format_SNMP"}},
        {12, false, {}, {}},
        {16, true, {{"SNMP_MapType", "1"}}, kSnmpTables, {"Conversion"}},
        {18, false, {{"SNMP_MapType", "0"}}, kModbusTables},
        {20, true, {}, kSnmpTables, {"Conversion", "On_Command"}},
        // A fixed SNMP map: no trap tables, and the option bits of the values are not read.
        {21, false, kMeterKeys, {&kMeterNodeRows, &kMeterVariableRows},
         {"Scale", "BCDtoINT", "SWAP", "TP_Mod_Regs", "ForceInteger32", "Conv_Float"}},
        {21, true, meter_variable, {&kMeterNodeRows, &kMeterVariableRows, &kSnmpReadRows, &kNoSnmpWriteRows},
         {"Scale", "On_Command"}},
        {22, false, {}, {&kDmxRows}},
        {29, false, {}, {&kDmxRows}},
        {31, false, {}, {}},
        {33, true, {}, joined(kCanopenTables, kSnmpTables)},
        {35, true, {}, kSnmpTables, {"On_Command"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("product code " + std::to_string(c.code));
        // Every table the product code's windows edit has rows here (the
        // trap tables are read with a variable SNMP map only).
        for (const tables::TableEntry* table : tables::tables_of(c.code))
            if (c.variable_map || table->file != app::ProjectFile::SnmpTrap) {
                EXPECT_TRUE(std::any_of(c.tables.begin(), c.tables.end(),
                                        [&](const GridRows* rows) { return file_of(rows->grid) == table->file; }))
                    << app::project_file_info(table->file).name;
            }
        // Expected entries come only from the written rows and the attributes the product code
        // reads.
        expect_round_trip(compile_and_dump(c.code, c.variable_map, c.parameters, c.tables),
                          expected_entries(c.tables, c.not_read));
    }
}

// Every product code compiles completely -------------------------------------

TEST(CompileDumpRoundTrip, EverySectionSlotOfEveryRecipeHasItsEncoder) {
    // Collects the section kinds each recipe writes, both those inside the parameter blocks and
    // those in image parts, and requires for each an encoder other than the reset function.
    for (const Recipe& recipe : recipes()) {
        std::vector<SectionKind> kinds(recipe.record_sections.begin(), recipe.record_sections.end());
        for (const auto& image : recipe.images)
            for (const ImagePart& part : image)
                if (part.kind == ImagePart::Kind::section) kinds.push_back(part.section);
        for (SectionKind kind : kinds)
            EXPECT_NE(section_slot(kind).encode, section_slot(kind).reset)
                << section_slot(kind).name << " of product code " << recipe.product_codes.front();
    }
}

TEST(CompileDumpRoundTrip, EveryProductCodeWithItsTablesFilledShowsEveryTableSection) {
    // fixed_map holds the meter keys and both timeouts; variable_map adds the keys that make the
    // SNMP map variable.
    test::Keys fixed_map = kMeterKeys;
    fixed_map.insert(fixed_map.end(), {{"J1939_TIMEOUT", "2"}, {"NMEA2000_TIMEOUT", "2"}});
    test::Keys variable_map = fixed_map;
    variable_map.insert(variable_map.end(), {{"SNMP_MAP", "Variable"}, {"SNMP_MapType", "1"}});
    for (const int code : app::product_codes()) {
        const Recipe* recipe = recipe_for(code);
        ASSERT_NE(recipe, nullptr) << code;
        // The files the compile reads and the tables the windows edit.
        std::set<app::ProjectFile> files;
        // The files to fill are those the recipe reads plus those the windows edit; a window table
        // missing from the recipe is reported first.
        for (const TableRead& read : recipe->tables) files.insert(read.file);
        for (const tables::TableEntry* table : tables::tables_of(code)) {
            EXPECT_TRUE(files.contains(table->file))
                << code << ": the compile leaves out " << app::project_file_info(table->file).name;
            files.insert(table->file);
        }
        std::vector<const GridRows*> tables;
        for (const GridRows* rows : all_table_rows())
            if (files.contains(file_of(rows->grid))) tables.push_back(rows);

        // Each SNMP map the product code can have.
        for (const bool variable : {true, false}) {
            const SnmpMapRule rule = recipe->snmp_map;
            // Skips the map kinds the recipe rules out: none allows only the fixed map,
            // always_variable only the variable one.
            if ((rule == SnmpMapRule::none && variable) || (rule == SnmpMapRule::always_variable && !variable))
                continue;
            SCOPED_TRACE("product code " + std::to_string(code) + (variable ? ", variable SNMP map" : ""));
            const std::vector<BankDump> dumps =
                compile_and_dump(code, variable, variable ? variable_map : fixed_map, tables);

            // Each table section of the recipe holds entries of the rows; with a
            // fixed SNMP map the trap section is that of empty tables.
            std::set<std::string> filled;
            // A section counts as filled when any of its parts holds at least one entry.
            for (const BankDump& dump : dumps)
                for (const DumpedSection& section : dump.sections)
                    if (std::any_of(section.parts.begin(), section.parts.end(),
                                    [](const DumpedPart& part) { return !part.entries.empty(); }))
                        filled.insert(section.name);
            for (const auto& image : recipe->images)
                for (const ImagePart& part : image) {
                    if (part.kind != ImagePart::Kind::section) continue;
                    // Image parts tied to one SNMP map are checked only for that map.
                    if (part.when != SnmpCondition::always && (part.when == SnmpCondition::variable_map) != variable)
                        continue;
                    // Every section must hold entries except the trap section under a fixed map,
                    // which must hold none.
                    const bool read = part.section != SectionKind::snmp_trap || variable;
                    EXPECT_EQ(filled.contains(std::string(section_slot(part.section).name)), read)
                        << section_slot(part.section).name << (read ? " is empty" : " holds entries");
                }
            // A section inside the parameter blocks: a field of the blocks.
            for (SectionKind kind : recipe->record_sections) {
                // canopen_restart is the only section expected inside the parameter blocks; it
                // counts as set when its field holds any character other than '0' or a space.
                ASSERT_EQ(kind, SectionKind::canopen_restart);
                bool set = false;
                for (const BankDump& dump : dumps)
                    for (const DumpedSection& section : dump.sections)
                        if (const auto field = field_of(section.fields, "canopen_restart"))
                            set = set || field->find_first_not_of("0 ") != std::string::npos;
                EXPECT_TRUE(set) << section_slot(kind).name << " is empty";
            }
        }
    }
}

}  // namespace
}  // namespace braidor::compiler

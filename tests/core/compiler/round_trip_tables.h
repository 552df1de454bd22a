#pragma once
// The tables of the compile and dump round trip: for each grid, which
// attribute of a row comes back in which field of its entry, and a few rows
// per grid (the largest values, optional attributes left out, rows that are
// not used) with the fields that combine several cells.

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "app/project_files.h"

namespace braidor::compiler::test {

using sv = std::string_view;
using Pairs = std::vector<std::pair<sv, sv>>;

// How a written attribute shows in its entry.
enum class Back {
    number,  // the whole number written (decimal, "$" or "0x"), shown in decimal
    text,    // the text, quoted
    ip,      // the dotted address as written
    flag,    // bit `bit` of the field when the value, upper-cased, is `on`
    choice,  // the place of the value, upper-cased, among `choices`
};

struct Column {
    sv attribute;
    sv field;
    Back back = Back::number;
    sv absent = {};  // the field when the row lacks the attribute; empty: nothing expected from it
    int bit = 0;
    sv on = "Y";
    std::span<const sv> choices = {};
    sv part = {};  // the value goes to the entry of the same number in this part
    std::optional<app::ProjectFile> file = {};  // written row for row into this file
};

// One grid and where its rows land in the bank files.
struct Grid {
    sv name;     // grid of the table registry; "mbus-nodes" and "mbus-variables" for the network
    sv section;  // section of the bank dump
    sv part;     // part of the section; empty: each row is one bit of the field of the first column
    std::vector<Column> columns;
    sv enable = {};  // a row is used when this attribute is `enable_on`
    sv enable_on = "Y";
    bool used_without_enable = false;
    Pairs constant = {};          // what every entry of the grid holds
    std::vector<sv> computed = {};  // data-area and image positions the compile works out
};

struct Row {
    Pairs written;
    Pairs derived = {};  // fields that combine several cells or follow a rule of the layout
    int node = -1;       // a meter variable: the index of its node row
};

struct GridRows {
    const Grid& grid;
    std::vector<Row> rows;
};

inline constexpr sv kMeterSection = "M-Bus meter section";
inline constexpr sv kMeterNodesGrid = "mbus-nodes";
inline constexpr sv kMeterVariablesGrid = "mbus-variables";

extern const GridRows kModbusReadRows;
extern const GridRows kModbusWriteRows;
extern const GridRows kModbusTcpReadRows;
extern const GridRows kModbusTcpWriteRows;
extern const GridRows kSnmpReadRows;
extern const GridRows kSnmpWriteRows;
extern const GridRows kNoSnmpWriteRows;
extern const GridRows kDmxRows;
extern const GridRows kCanReceiveRows;
extern const GridRows kCanSendRows;
extern const GridRows kJ1939ReceiveRows;
extern const GridRows kJ1939SendRows;
extern const GridRows kNmeaReceiveRows;
extern const GridRows kNmeaSendRows;
extern const GridRows kSdoServerReadRows;
extern const GridRows kSdoServerWriteRows;
extern const GridRows kSdoClientReadRows;
extern const GridRows kSdoClientWriteRows;
extern const GridRows kPdoReceiveRows;
extern const GridRows kPdoTransmitRows;
extern const GridRows kNodeGuardRows;
extern const GridRows kRestartRows;
extern const GridRows kDeviceNetRows;
extern const GridRows kMeterNodeRows;
extern const GridRows kMeterVariableRows;

// Every grid's rows.
std::span<const GridRows* const> all_table_rows();
// The record field that counts the used rows of a grid: a field of the main
// parameter block (of the M-Bus second block for the M-Bus agent).
std::span<const std::pair<sv, sv>> count_fields();

}  // namespace braidor::compiler::test

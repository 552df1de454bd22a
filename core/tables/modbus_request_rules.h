#pragma once
// The rules that span columns in the Modbus request tables (serial master and
// TCP master): the point count that depends on the object type and the last
// byte a request fills in the data area. Each page names its limits and
// message numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "tables/table_model.h"

namespace braidor::params {
class ParameterDocument;
}

namespace braidor::tables {

struct ModbusPage {
    bool write;                    // only Coil Status is a bit type on a write page
    std::int64_t bit_points;       // NPoint limit of bit types
    std::int64_t register_points;  // NPoint limit of register types
    int npoint_message;            // followed by the limit
    int start_bit_message;
    int last_byte_message;
    std::string_view area;         // the limit that holds the data area size
};

bool modbus_bit_type(const ModbusPage& page, const std::string& type);
// NPoint from 1 to the limit of the row's type.
std::optional<Failure> modbus_npoint_rule(const ModbusPage& page, const RowView& row, const app::UiTextTable& texts);
// The last byte the row fills or reads lies inside the data area (bit types
// need a Start Bit).
std::optional<Failure> modbus_last_byte_rule(const ModbusPage& page, const RowView& row,
                                             const app::UiTextTable& texts);

// A whole number from the parameter file, or fallback.
std::int64_t parameter_number(const params::ParameterDocument& doc, const char* key, std::int64_t fallback);

}  // namespace braidor::tables

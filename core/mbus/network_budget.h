#pragma once
// The byte budget of an M-Bus network: the bytes its data map uses against
// the data area that the parameter file allows, the check made when the
// network is saved, and the automatic Number Byte Out of product code 10.

#include <filesystem>

#include "common/result.h"
#include "mbus/network_map.h"

namespace braidor::app {
class UiTextTable;
}
namespace braidor::params {
class ParameterDocument;
class ParameterSet;
}

namespace braidor::mbus {

// What the network editor takes from the parameter file when it opens.
struct NetworkLimits {
    MapSettings map;
    bool auto_calculation = false;  // product code 10: "Auto Calculation of Bytes Used"
    int working_mode = 0;           // product code 10: 1 = single slave mode
    int byte_limit = 1439;          // 1024 for product code 21, else PROFINET_NB_OUT
};

NetworkLimits network_limits(const params::ParameterSet& values);
// From an open parameter document (the compile's); a document without a
// file gives the values of a file without the keys.
NetworkLimits network_limits(const params::ParameterDocument& document, int product_code);
// From a project's parameter file; a missing or unreadable file gives the
// values of a file without the keys.
NetworkLimits load_network_limits(const std::filesystem::path& parameter_file, int product_code);

// The most bytes the data area of product code 10 holds, and of 21.
inline constexpr int kProfinetDataBytes = 1439;
inline constexpr int kSnmpDataBytes = 1024;

enum class BudgetVerdict {
    fits,
    warning,  // over the Number Byte Out set by hand: the user is warned, the save goes on
    refused,  // over the data area (in any mode): nothing is saved or compiled
};

struct BudgetCheck {
    BudgetVerdict verdict = BudgetVerdict::fits;
    int bytes_used = 1;
    Failure message;  // the UI text shown for a warning or a refusal
};

// The most bytes the network may use and where that figure comes from.
struct BudgetLimit {
    int bytes = kProfinetDataBytes;
    const char* source = "";  // "Number Byte Out", "data area"
};
// The limit check_budget holds the bytes used against: Number Byte Out set by
// hand (up to the data area), otherwise the converter's data area.
BudgetLimit budget_limit(const NetworkLimits& limits);

// The check made on saving, over the bytes the network's data map uses.
BudgetCheck check_budget(int bytes_used, const NetworkLimits& limits, const app::UiTextTable& texts);
BudgetCheck check_budget(const MeterNetwork& network, const NetworkLimits& limits, const app::UiTextTable& texts);

// The Number Byte Out that "Auto Calculation of Bytes Used" fills in: the
// bytes the network's data map uses (at least 1), with the map settings of
// the parameter values being edited.
int bytes_used_for_number_byte_out(const MeterNetwork& network, const params::ParameterSet& values);
// The same over a project's network file: no file counts 1; a file that
// cannot be read whole fails with what could not be read, and the Number
// Byte Out is then left as it was.
Result<int> bytes_used_in_network_file(const std::filesystem::path& network_file,
                                       const params::ParameterSet& values);

// After a save with auto calculation on: PROFINET_NB_OUT of the project's
// parameter file becomes bytes_used, through the parameter model. A missing
// parameter file is left missing; an unreadable one is left as it is.
Status store_number_byte_out(const std::filesystem::path& parameter_file, int product_code, int bytes_used);

// After the network file was written outside the network editor (a scan
// saved into it): with the automatic calculation on, Number Byte Out becomes
// the bytes the network uses (unless they pass the data area); otherwise the
// saved network's budget check says whether Number Byte Out is now too small.
struct SavedNetworkBytes {
    int bytes_used = 1;
    bool number_byte_out_stored = false;
    BudgetCheck check;  // fits, or the warning or refusal to show
};
// A network file that cannot be read whole fails with what could not be read.
Result<SavedNetworkBytes> settle_number_byte_out(const std::filesystem::path& network_file,
                                                 const std::filesystem::path& parameter_file, int product_code,
                                                 const app::UiTextTable& texts);

}  // namespace braidor::mbus

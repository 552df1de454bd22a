#pragma once
// The meters of a scan as nodes of the project's M-Bus network file: one
// node per meter in scan order, one variable per decoded record in telegram
// order, with the ticks of the Scan & Decode tree. Written through the
// network file's own writer, whole and atomically, either replacing the
// file or appended after the nodes it already holds.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "mbus/network_model.h"
#include "mbus/scan_engine.h"
#include "mbus/slave.h"

namespace braidor::mbus {

struct ScanResultOptions {
    ScanKind scan_kind = ScanKind::saPrimaryAddress;  // Node_ID_Type 0 or 1
    bool send_snd_nke = false;
    bool reset_app = false;
    int cut_after = 3;         // "Cut After" as typed
    bool bcd_to_int = false;   // "Check BCD to int if Variable is BCD"
};

// Dimension index and register count of a record by its DIF data coding
// (1..7, 9..14); 255 and no registers for any other coding.
struct CodingDimension {
    int dim = 255;
    int registers = 0;
};
CodingDimension coding_dimension(int data_coding, int data_bytes);

// Function field as the network editor lists it: maximum (1) is 2,
// minimum (2) is 1; instantaneous and error values keep their number.
int editor_function_field(int function_field);

// The node of one scanned meter. `meter_enabled` is the meter's tick; each
// record's own tick is its Enable.
MeterNode scan_result_node(const TSlave_MBus& meter, bool meter_enabled, const ScanResultOptions& options);

enum class ScanSaveMode { replace, append };

// Writes the meters (meter_enabled[i] ticks meters[i]; missing ticks count
// as ticked). Appending to a file that cannot be read whole is refused with
// a message, so that nothing it holds is lost; appending to a missing file
// writes a new one.
Status save_scan_result(const std::filesystem::path& file, int product_code, std::span<const TSlave_MBus> meters,
                        const std::vector<bool>& meter_enabled, const ScanResultOptions& options, ScanSaveMode mode);

}  // namespace braidor::mbus

#pragma once
// The texts the Scan & Decode window and braidor-cli show for a scan: the
// device-list line of each progress report, the tree lines of meters and
// records, the activity line, and the checks of the scan settings.

#include <optional>
#include <string>
#include <vector>

#include "app/ui_text.h"
#include "common/result.h"
#include "mbus/scan_engine.h"
#include "mbus/slave.h"

namespace braidor::mbus {

// "ID = 3\t", "ID = 4\t[NOT FOUND]", "ID = 12345670", UI texts 1227 and
// 1228; none for the other reports.
std::optional<std::string> device_list_line(const app::UiTextTable& texts, const ScanReport& report);

// The device list draws a line holding this in red.
inline constexpr const char* kNotFoundMark = "[NOT FOUND]";

std::string meter_tree_text(const TSlave_MBus& meter);
std::string record_tree_text(const TVariable_MBus& record);
// The twelve detail lines under a record.
std::vector<std::string> record_detail_lines(const TVariable_MBus& record);

// "Trying address 12 - 2 meters found" and the like.
std::string activity_text(const ScanActivity& activity);

// UI text 1243 is a single blank in the text table; the reset-byte check
// shows this text then.
inline constexpr const char* kResetByteText = "The application reset byte must be a number from 0 to 255.";

// The application reset byte as typed: empty is none (-1); else 0..255 or
// a failure with UI text 1243 (or kResetByteText when 1243 is blank).
Result<int> reset_byte_from_text(const app::UiTextTable& texts, const std::string& text);

// "Cut After" as typed; a text that is not a number counts as 3.
int cut_after_from_text(const std::string& text);

}  // namespace braidor::mbus

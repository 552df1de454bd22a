#pragma once
// "Auto Calculation of Bytes Used" of product code 10: while set, Number
// Byte Out is the count of the project's M-Bus network and cannot be typed.
// It works only in Normal Mode, and Single Slave Mode cannot be chosen while
// it is set. The window's box and radio buttons and braidor-cli set both
// come here.

#include <functional>

#include "app/ui_text.h"
#include "common/result.h"
#include "params/parameter_set.h"

namespace braidor::params {

inline constexpr std::string_view kAutoCalcKey = "PROFINET_AUTO_CALC_BYTE";
inline constexpr std::string_view kWorkingModeKey = "Working_mode";
inline constexpr std::string_view kNumberByteOutKey = "PROFINET_NB_OUT";

// Counts the bytes that Number Byte Out takes from the network; a failure
// carries the message to show.
using NetworkByteCounter = std::function<Result<int>(const ParameterSet& values)>;

// Whether the variant offers the automatic count, and whether it is on.
bool offers_auto_count(const ParameterSet& values);
bool auto_count_on(const ParameterSet& values);

// Sets or clears the box. Setting it in Single Slave Mode is refused (the box
// stays clear); in Normal Mode Number Byte Out takes the count, or keeps its
// text when the count fails (the box stays set and the failure is returned).
Status set_auto_count(ParameterSet& values, bool on, const NetworkByteCounter& count, const app::UiTextTable& texts);

// Selects Single Slave Mode (true) or Normal Mode. Single Slave Mode is
// refused while the automatic count is on (Normal Mode stays selected).
Status set_single_slave_mode(ParameterSet& values, bool single_slave, const app::UiTextTable& texts);

// Loading: with the box set, the count is made again at once.
Status refresh_auto_count(ParameterSet& values, const NetworkByteCounter& count);

}  // namespace braidor::params

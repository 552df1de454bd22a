/*
 * Keeps the automatic byte count and Single Slave Mode from being on together in a ParameterSet,
 * and writes the network count into Number Byte Out while the count is on. Each function first
 * asks offers_auto_count, so a variant whose field is missing, hidden or fixed is left unchanged
 * and gets success.
 */
#include "params/auto_byte_count.h"

namespace braidor::params {
namespace {

// Indexes into the UI text table; each refusal returns the index together with its text.
constexpr int kSingleSlaveNeedsManualText = 858;
constexpr int kAutoNeedsNormalModeText = 859;

}  // namespace

bool offers_auto_count(const ParameterSet& values) {
    const KeyDescriptor* field = values.variant().find(kAutoCalcKey);
    return field != nullptr && field->shown && !field->fixed;
}

// The flag is read only when the field is offered, so a stale flag on a variant that hides the box
// counts as off.
bool auto_count_on(const ParameterSet& values) { return offers_auto_count(values) && values.flag(kAutoCalcKey); }

Status refresh_auto_count(ParameterSet& values, const NetworkByteCounter& count) {
    // With the count off or not offered, Number Byte Out keeps whatever text it already has.
    if (!auto_count_on(values)) return Status::success();
    const Result<int> bytes = count(values);
    // On a failed count, Number Byte Out is not written and the failure goes back as it came.
    if (!bytes) return bytes.failure();
    values.set_text(kNumberByteOutKey, std::to_string(*bytes));
    return Status::success();
}

Status set_auto_count(ParameterSet& values, bool on, const NetworkByteCounter& count, const app::UiTextTable& texts) {
    if (!offers_auto_count(values)) return Status::success();
    if (!on) {
        values.set_flag(kAutoCalcKey, false);
        return Status::success();
    }
    // Working_mode set means Single Slave Mode; the box is cleared before the refusal so it never
    // stays set in that mode.
    if (values.flag(kWorkingModeKey)) {
        values.set_flag(kAutoCalcKey, false);
        return Failure{kAutoNeedsNormalModeText, texts[kAutoNeedsNormalModeText]};
    }
    values.set_flag(kAutoCalcKey, true);
    return refresh_auto_count(values, count);
}

Status set_single_slave_mode(ParameterSet& values, bool single_slave, const app::UiTextTable& texts) {
    // Checked before anything is written, so a refused request stores Normal Mode (false) rather
    // than leaving the old flag.
    if (single_slave && auto_count_on(values)) {
        values.set_flag(kWorkingModeKey, false);
        return Failure{kSingleSlaveNeedsManualText, texts[kSingleSlaveNeedsManualText]};
    }
    values.set_flag(kWorkingModeKey, single_slave);
    return Status::success();
}

}  // namespace braidor::params

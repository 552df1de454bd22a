/*
 * Derives a network's byte limits from parameter values and holds the bytes its data map uses
 * against them. Limits come from a ParameterSet, an open document or a parameter file. The last
 * two fall back to a set without the keys when there is nothing to read. They fall back to default
 * limits, carrying only the product code, when the product has no variant. settle_number_byte_out
 * chains loading, counting, checking and, with automatic calculation, writing PROFINET_NB_OUT
 * back.
 */
#include "mbus/network_budget.h"

#include "app/ui_text.h"
#include "mbus/network_file.h"
#include "params/parameter_document.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"

namespace braidor::mbus {
namespace {

// The product code with its own 1024-byte area and no Number Byte Out settings.
constexpr int kSnmpAgent = 21;
// These are keys into the UI text table and also serve as message codes.
constexpr int kTextOverDataArea = 809;
constexpr int kTextOverNumberByteOut = 860;
constexpr int kTextOverLimit = 936;

}  // namespace

NetworkLimits network_limits(const params::ParameterSet& values) {
    NetworkLimits limits;
    limits.map = map_settings(values);
    // Product 21 keeps auto_calculation and working_mode at their defaults; only byte_limit
    // differs.
    if (values.product_code() == kSnmpAgent) {
        limits.byte_limit = kSnmpDataBytes;
        return limits;
    }
    limits.auto_calculation = values.flag("PROFINET_AUTO_CALC_BYTE");
    limits.working_mode = values.flag("Working_mode") ? 1 : 0;
    const std::int64_t out = values.number("PROFINET_NB_OUT");
    // A negative or too large value falls back to 1439. Larger valid values are kept here: 2000
    // stays 2000, and budget_limit then reports the 1439-byte data area.
    limits.byte_limit = out < 0 || out > INT32_MAX ? kProfinetDataBytes : static_cast<int>(out);
    return limits;
}

NetworkLimits network_limits(const params::ParameterDocument& document, int product_code) {
    const params::VariantParameters* variant = params::variant_parameters(product_code);
    // Unknown product code: default limits with only the product code set, and nothing is read.
    if (!variant) {
        NetworkLimits limits;
        limits.map.product_code = product_code;
        return limits;
    }
    if (!document.loaded()) return network_limits(params::ParameterSet(*variant, params::Start::absent_keys));
    return network_limits(params::read_parameters(*variant, document));
}

NetworkLimits load_network_limits(const std::filesystem::path& parameter_file, int product_code) {
    const params::VariantParameters* variant = params::variant_parameters(product_code);
    if (!variant) {
        NetworkLimits limits;
        limits.map.product_code = product_code;
        return limits;
    }
    const params::LoadedParameters loaded = params::load_parameters(*variant, parameter_file);
    // Only an absent file takes the set without keys; any other state uses the values
    // load_parameters returned.
    if (loaded.state == params::FileState::absent)
        return network_limits(params::ParameterSet(*variant, params::Start::absent_keys));
    return network_limits(loaded.values);
}

BudgetLimit budget_limit(const NetworkLimits& limits) {
    if (limits.map.product_code == kSnmpAgent) return {kSnmpDataBytes, "data area"};
    // Working mode, auto calculation, or a Number Byte Out at or past the data area each leave the
    // data area as the limit.
    if (limits.working_mode != 0 || limits.auto_calculation || limits.byte_limit >= kProfinetDataBytes)
        return {kProfinetDataBytes, "data area"};
    return {limits.byte_limit, "Number Byte Out"};
}

BudgetCheck check_budget(int bytes_used, const NetworkLimits& limits, const app::UiTextTable& texts) {
    BudgetCheck check;
    check.bytes_used = bytes_used;
    if (limits.map.product_code == kSnmpAgent) {
        if (bytes_used > kSnmpDataBytes) {
            check.verdict = BudgetVerdict::refused;
            // The refusal text ends with the limit, 1024.
            check.message = {kTextOverLimit, texts[kTextOverLimit] + std::to_string(kSnmpDataBytes)};
        }
        return check;
    }
    // Past the data area the converter would place values where it has no
    // room, whatever the mode: refused in every mode, not only with the
    // automatic count.
    if (bytes_used > kProfinetDataBytes) {
        check.verdict = BudgetVerdict::refused;
        check.message = {kTextOverDataArea, texts[kTextOverDataArea]};
        return check;
    }
    // From here bytes_used is at most 1439, which fits in working mode or with auto calculation. A
    // warning needs a limit set by hand: with a limit of 200 and 250 bytes used, the text ends in
    // "(200)".
    if (limits.working_mode != 0 || limits.auto_calculation) return check;
    if (bytes_used > limits.byte_limit) {
        check.verdict = BudgetVerdict::warning;
        check.message = {kTextOverNumberByteOut,
                         texts[kTextOverNumberByteOut] + " (" + std::to_string(limits.byte_limit) + ")"};
    }
    return check;
}

BudgetCheck check_budget(const MeterNetwork& network, const NetworkLimits& limits, const app::UiTextTable& texts) {
    return check_budget(compute_network_map(network, limits.map).bytes_used(), limits, texts);
}

int bytes_used_for_number_byte_out(const MeterNetwork& network, const params::ParameterSet& values) {
    return compute_network_map(network, map_settings(values)).bytes_used();
}

Result<int> bytes_used_in_network_file(const std::filesystem::path& network_file,
                                       const params::ParameterSet& values) {
    const LoadedNetwork loaded = load_network(network_file, values.product_code());
    if (loaded.save_needs_confirmation()) {
        std::string problems = loaded.problem_text();
        if (!problems.empty()) problems.pop_back();
        return Failure{-1, "The M-Bus network file cannot be read whole:\n" + problems};
    }
    return bytes_used_for_number_byte_out(loaded.network, values);
}

Status store_number_byte_out(const std::filesystem::path& parameter_file, int product_code, int bytes_used) {
    const params::VariantParameters* variant = params::variant_parameters(product_code);
    // An unknown product, or a parameter file in any state but read, returns success without
    // writing anything.
    if (!variant) return Status::success();
    params::LoadedParameters loaded = params::load_parameters(*variant, parameter_file);
    if (loaded.state != params::FileState::read) return Status::success();
    loaded.values.set_text("PROFINET_NB_OUT", std::to_string(bytes_used));
    return params::save_parameters(loaded.values, parameter_file);
}

Result<SavedNetworkBytes> settle_number_byte_out(const std::filesystem::path& network_file,
                                                 const std::filesystem::path& parameter_file, int product_code,
                                                 const app::UiTextTable& texts) {
    const LoadedNetwork loaded = load_network(network_file, product_code);
    if (loaded.save_needs_confirmation()) {
        std::string problems = loaded.problem_text();
        if (!problems.empty()) problems.pop_back();
        return Failure{-1, "The M-Bus network file cannot be read whole:\n" + problems};
    }
    const NetworkLimits limits = load_network_limits(parameter_file, product_code);
    SavedNetworkBytes settled;
    // Counted with the map settings loaded from parameter_file.
    settled.bytes_used = compute_network_map(loaded.network, limits.map).bytes_used();
    settled.check = check_budget(settled.bytes_used, limits, texts);
    // With auto calculation, check_budget gives only fits or refused. A refused count is never
    // written, and the check still carries the refusal.
    if (limits.auto_calculation && settled.check.verdict != BudgetVerdict::refused) {
        if (Status stored = store_number_byte_out(parameter_file, product_code, settled.bytes_used); !stored)
            return stored.failure();
        settled.number_byte_out_stored = true;
    }
    return settled;
}

}  // namespace braidor::mbus

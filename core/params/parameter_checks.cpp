/*
 * Runs the variant's check table over a set of values and reports the first failure as a UI text
 * number with its full message. controllo_dati walks check_steps in table order and skips any step
 * whose product code list lacks the variant's code. Each remaining check goes to run, which first
 * tests every condition in its when list and then applies its rule. entry_range walks the same
 * table to find a range check whose limits depend on no other field and on no condition. Messages
 * come from the given UI text table, with a bound spliced in where the check asks for one.
 */
#include "params/parameter_checks.h"

#include <algorithm>
#include <string>

#include "common/text.h"
#include "params/check_table.h"

namespace braidor::params {
namespace {

using checks::Check;
using checks::Condition;
using checks::Rule;
using checks::Test;

// Each name is appended to the check's field prefix. A name's position also offsets the message
// number, so a bad "SM2" (position 5) fails with message check.message + 5.
constexpr const char* kAddressOctets[] = {"IP1", "IP2", "IP3", "IP4", "SM1", "SM2",
                                          "SM3", "SM4", "GAT1", "GAT2", "GAT3", "GAT4"};
// Positions 8 to 11 are the gateway octets; they are checked only while the prefix's EN_GAT flag
// is set.
constexpr int kFirstGatewayOctet = 8;

bool applies(const checks::CheckStep& step, int product_code) {
    return std::find(step.product_codes.begin(), step.product_codes.end(), product_code) !=
           step.product_codes.end();
}

bool holds(const Condition& condition, const ParameterSet& values) {
    switch (condition.test) {
    case Test::set:
        return values.flag(condition.field);
    case Test::clear:
        return !values.flag(condition.field);
    case Test::item_is:
        return values.item(condition.field) == condition.item;
    case Test::item_not:
        return values.item(condition.field) != condition.item;
    case Test::item_in:
        return std::find(condition.items.begin(), condition.items.end(), values.item(condition.field)) !=
               condition.items.end();
    }
    // Reached only for a test value outside the enum; such a condition does not hold, so its check
    // is skipped.
    return false;
}

// Characters of a UTF-8 text (not bytes).
std::int64_t char_count(std::string_view text) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "é" is the
    // two bytes 0xC3 0xA9 and counts once.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

Failure failure(const app::UiTextTable& texts, int message) { return {message, texts[message]}; }

Failure failure_with_bound(const app::UiTextTable& texts, const Check& check, std::int64_t bound) {
    std::string message = texts[check.message];
    const std::string number = std::to_string(bound);
    // An appended bound follows the text directly. An in-place bound replaces only the first "%d",
    // and a message without "%d" is shown unchanged.
    if (check.shows == checks::Bound::appended) {
        message += number;
    } else if (check.shows == checks::Bound::in_place) {
        const std::size_t at = message.find("%d");
        if (at != std::string::npos) message.replace(at, 2, number);
    }
    return {check.message, std::move(message)};
}

std::int64_t poll_bytes(checks::PollBytes which, const PollCounts& polls) {
    switch (which) {
    case checks::PollBytes::modbus:
        return polls.modbus;
    case checks::PollBytes::can:
        return polls.can;
    case checks::PollBytes::none:
        break;
    }
    // With PollBytes::none, nothing is taken off the bound.
    return 0;
}

std::optional<Failure> check_address_block(const Check& check, const ParameterSet& values,
                                           const app::UiTextTable& texts) {
    const std::string prefix(check.field);
    const bool gateway = values.flag(prefix + "EN_GAT");
    for (int octet = 0; octet < 12; ++octet) {
        // Leaving the loop here skips octets 8 to 11 when the gateway is off, so a stale gateway
        // value can never fail the block.
        if (octet >= kFirstGatewayOctet && !gateway) break;
        const std::int64_t value = values.number(prefix + kAddressOctets[octet]);
        if (value < 0 || value > 255) return failure(texts, check.message + octet);
    }
    return std::nullopt;
}

std::optional<Failure> run(const Check& check, const ParameterSet& values, const PollCounts& polls,
                           const app::UiTextTable& texts) {
    // Every condition must hold. If one fails, the check is skipped and counts as passed.
    for (const Condition& condition : check.when)
        if (!holds(condition, values)) return std::nullopt;
    // All character rules measure the trimmed text, so surrounding blanks neither count nor fail
    // hex_chars.
    const std::string_view trimmed = trim_view(values.text(check.field));
    switch (check.rule) {
    case Rule::range: {
        const std::int64_t value = values.number(check.field);
        std::int64_t hi = check.hi;
        if (!check.bound.field.empty())
            hi = values.number(check.bound.field) - check.bound.less - poll_bytes(check.bound.polls, polls);
        const bool excluded =
            std::find(check.excluded.begin(), check.excluded.end(), value) != check.excluded.end();
        // An excluded value fails even inside lo..hi, and the message still shows hi.
        if (value < check.lo || value > hi || excluded) return failure_with_bound(texts, check, hi);
        return std::nullopt;
    }
    case Rule::address_block:
        return check_address_block(check, values, texts);
    case Rule::min_chars:
        if (char_count(trimmed) < check.lo) return failure(texts, check.message);
        return std::nullopt;
    case Rule::max_chars:
        if (char_count(trimmed) > check.hi) return failure(texts, check.message);
        return std::nullopt;
    case Rule::even_chars:
        if (char_count(trimmed) % 2 != 0) return failure(texts, check.message);
        return std::nullopt;
    case Rule::hex_chars:
        if (!std::all_of(trimmed.begin(), trimmed.end(), is_hex_digit)) return failure(texts, check.message);
        return std::nullopt;
    case Rule::fail:
        return failure(texts, check.message);
    }
    return std::nullopt;
}

}  // namespace

// Only the first failure is returned, so the order of steps and checks decides which message the
// window shows.
Status controllo_dati(const ParameterSet& values, const PollCounts& polls, const app::UiTextTable& texts) {
    for (const checks::CheckStep& step : checks::check_steps()) {
        if (!applies(step, values.product_code())) continue;
        for (const Check& check : step.checks)
            if (auto failed = run(check, values, polls, texts)) return *failed;
    }
    return Status::success();
}

std::optional<EntryRange> entry_range(int product_code, std::string_view key) {
    for (const checks::CheckStep& step : checks::check_steps()) {
        if (!applies(step, product_code)) continue;
        for (const Check& check : step.checks)
            if (check.rule == Rule::range && check.field == key && check.bound.field.empty() &&
                check.when.empty())
                return EntryRange{check.lo, check.hi};
    }
    return std::nullopt;
}

}  // namespace braidor::params

#pragma once
// A decoded meter and its records as JSON: the object that decode --json
// prints for one telegram and scan --json for each meter found.

#include <nlohmann/json.hpp>

#include "mbus/slave.h"

namespace braidor::cli {

// {"meter": {...}, "records": [...]}
nlohmann::json meter_json(const mbus::TSlave_MBus& meter);

// Texts decoded from meters may hold bytes that are not UTF-8.
inline std::string dump_json(const nlohmann::json& json) {
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace braidor::cli

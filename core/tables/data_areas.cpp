/*
 * Reads the PROFINET_NB_IN and PROFINET_NB_OUT sizes from a parameter file. set_data_area_limits
 * then stores them as the nb_in and nb_out limits of a TableContext, so table windows can bound
 * their byte columns.
 */
#include "tables/data_areas.h"

#include "common/text.h"
#include "params/parameter_document.h"
#include "tables/table_model.h"

namespace braidor::tables {
namespace {

std::int64_t number(const params::ParameterDocument& doc, const char* key, std::int64_t fallback) {
    const auto text = doc.text(key);
    // A missing key gives the fallback, and so does a text that parse_integer rejects after
    // trimming.
    if (!text) return fallback;
    return parse_integer(trim_view(*text)).value_or(fallback);
}

}  // namespace

DataAreas read_data_areas(const std::string& parameter_file, std::int64_t fallback) {
    params::ParameterDocument doc;
    doc.load(parameter_file);
    return {number(doc, "PROFINET_NB_IN", fallback), number(doc, "PROFINET_NB_OUT", fallback)};
}

void set_data_area_limits(TableContext& context, const std::string& parameter_file, std::int64_t fallback) {
    const DataAreas areas = read_data_areas(parameter_file, fallback);
    context.limits[std::string(kAreaInLimit)] = areas.in;
    context.limits[std::string(kAreaOutLimit)] = areas.out;
}

}  // namespace braidor::tables

#pragma once
// Table models for the table targets, made once per table and product code.

#include <map>
#include <tuple>

#include "app/project_files.h"
#include "tables/table_model.h"
#include "tables/table_registry.h"

namespace braidor::fuzz {

// An empty model of the table for a product code (slot 0 or 1), made once
// and emptied for each input: making the grids' rows is most of the work.
// No project folder: the limits are those of a project without a parameter
// file.
inline tables::TableModel& empty_model(const tables::TableEntry& table, int product_code, int slot) {
    static std::map<std::tuple<const tables::TableEntry*, int, int>, tables::TableModel> models;
    const auto key = std::make_tuple(&table, product_code, slot);
    auto found = models.find(key);
    if (found == models.end()) {
        const app::ProjectFiles files(product_code, "/nonexistent-braidor-fuzz-project");
        found = models.emplace(key, tables::make_table_model(table, product_code, files)).first;
    }
    found->second.clear();
    return found->second;
}

}  // namespace braidor::fuzz

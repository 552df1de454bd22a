#pragma once

// A copy of a table's descriptor whose columns take other defaults for the
// attributes a row lacks. The window shows a row without an optional
// attribute with its load default (an Enable ticked, a period of 1000 ms);
// the converter's table and the description files read such a row as the
// file has it, and read it through a copy with their own defaults.

#include <span>
#include <string_view>
#include <vector>

#include "tables/table_descriptor.h"

namespace braidor::tables {

struct AttributeDefault {
    std::string_view attribute;
    std::string_view value;
};

class DescriptorWithDefaults {
public:
    DescriptorWithDefaults(const TableDescriptor& table, std::span<const AttributeDefault> defaults)
        : descriptor_(table) {
        for (const GridDescriptor& grid : table.grids) {
            std::vector<ColumnDescriptor>& columns = columns_.emplace_back(grid.columns.begin(), grid.columns.end());
            for (ColumnDescriptor& column : columns)
                for (const AttributeDefault& replaced : defaults)
                    if (column.attribute == replaced.attribute) column.load_default = replaced.value;
            grids_.push_back(grid);
            grids_.back().columns = columns;
        }
        descriptor_.grids = grids_;
    }
    DescriptorWithDefaults(const DescriptorWithDefaults&) = delete;
    DescriptorWithDefaults& operator=(const DescriptorWithDefaults&) = delete;

    const TableDescriptor& descriptor() const { return descriptor_; }

private:
    std::vector<std::vector<ColumnDescriptor>> columns_;
    std::vector<GridDescriptor> grids_;
    TableDescriptor descriptor_;
};

}  // namespace braidor::tables

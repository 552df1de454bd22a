/*
 * Sets up a home for the sites and compare windows with one configuration named Base under
 * home/PROJECTS. set_keys changes parameter keys through the same validation as the Set
 * Communication window and fails the test if the change is refused. The fixture sets PROFINET_IP4
 * in Base and fills one row of the modbus-read table, so site variants have both a parameter and a
 * table cell to differ in.
 */
#pragma once
// A Modbus master home (product code 4) for the site and compare windows: a
// base configuration with one read poll and PROFINET_IP4 = 5.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "params/auto_byte_count.h"
#include "params/parameter_edit.h"
#include "params/parameter_file.h"
#include "support/test_support.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "ui/ui_test_support.h"
#include "mbus/network_byte_counter.h"

namespace braidor::test {

constexpr int kSitesProduct = 4;

// Sets parameter keys of a configuration as the Set Communication window would.
inline void set_keys(app::Session& session, const std::filesystem::path& folder,
                     const std::vector<params::Assignment>& assignments) {
    const params::VariantParameters& variant = *params::variant_parameters(session.product_code());
    const app::ProjectFiles files(session.product_code(), folder);
    // Starts from the keys already saved, so keys not listed in the assignments keep their values.
    params::ParameterSet values = params::load_parameters(variant, files.parameter_file()).values;
    // The assignments are checked against the folder's network byte counter and the session's
    // texts. A refusal fails the test, and the ASSERT returns only from this function.
    ASSERT_TRUE(params::apply_assignments(values, assignments, mbus::project_network_counter(folder), session.texts()));
    ASSERT_TRUE(params::save_parameters(values, files.parameter_file()));
}

struct SitesHomeFixture : ::testing::Test {
    SitesHomeFixture() {
        test_application();
        EXPECT_TRUE(session.create_configuration("Base"));
        // create_configuration puts Base under home/PROJECTS, the folder that projects names.
        set_keys(session, projects / "Base", {{"PROFINET_IP4", "5"}});
        const auto grid = tables::find_grid(kSitesProduct, "modbus-read");
        tables::TableModel model = tables::make_table_model(*grid->table, kSitesProduct, session.files());
        for (const auto& [attribute, value] : std::vector<std::pair<const char*, const char*>>{
                 {"Enable", "Y"}, {"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "10"},
                 {"PollTime", "1000"}, {"MaxError", "3"}, {"Position", "0"}, {"Swap", "N"}, {"Swap_Word", "N"},
                 {"Mnemonic", "pump"}})
            model.set_cell(grid->grid, 1, model.column_index(grid->grid, attribute), value);
        // Saves the table to the path of its own file within the session's project files.
        EXPECT_TRUE(tables::save_table(model, *session.files().path(grid->table->file)));
    }

    ScratchDir home;
    app::Session session{kSitesProduct, home.path()};
    std::filesystem::path projects = home / "PROJECTS";
};

}  // namespace braidor::test

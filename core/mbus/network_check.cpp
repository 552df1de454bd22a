/*
 * Checks a project's M-Bus network before it is accepted. A network file that is unreadable or
 * only partly read fails at once; otherwise the parameter file's limits are loaded, and the budget
 * verdict decides whether the result refuses, warns or passes.
 */
#include "mbus/network_check.h"

namespace braidor::mbus {

ProjectNetworkCheck check_project_network(const std::filesystem::path& network_file,
                                          const std::filesystem::path& parameter_file, int product_code,
                                          const app::UiTextTable& texts) {
    ProjectNetworkCheck result;
    const LoadedNetwork loaded = load_network(network_file, product_code);
    if (loaded.state == NetworkFileState::unreadable || loaded.state == NetworkFileState::partly_read) {
        std::string problems = loaded.problem_text();
        // The last character of the problem text is dropped before it goes under the heading, and
        // an empty text is left untouched.
        if (!problems.empty()) problems.pop_back();
        result.status = Failure{-1, "The M-Bus network file cannot be read whole:\n" + problems};
        return result;
    }
    const NetworkLimits limits = load_network_limits(parameter_file, product_code);
    const BudgetCheck budget = check_budget(loaded.network, limits, texts);
    result.bytes_used = budget.bytes_used;
    if (budget.verdict == BudgetVerdict::refused) result.status = budget.message;
    if (budget.verdict == BudgetVerdict::warning) result.warning = budget.message.message;
    return result;
}

}  // namespace braidor::mbus

// mbus NAME [--csv FILE]: prints the M-Bus network of configuration NAME as the network
// editor places it: every node and variable with its position and size in
// the converter's data area (or why it is not polled), the bytes used
// against their limit and where it comes from, and the budget check made on
// saving.

#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "cli_session.h"
#include "command.h"
#include "mbus/network_budget.h"
#include "mbus/network_export.h"
#include "mbus/network_file.h"
#include "mbus/network_map.h"

namespace braidor::cli {
namespace {

using namespace braidor::mbus;

// Builds one indented line. The label is left-aligned and padded to 40 characters, and the
// position is right-aligned in 5. For example, item("Node State", 12, 2) gives the label padded to
// 40, then " position    12  size 2". setw only pads, so a longer label is not cut but pushes the
// columns right.
std::string item(const std::string& what, int position, int size) {
    std::ostringstream text;
    text << "  " << std::left << std::setw(40) << what << std::right << " position " << std::setw(5) << position
         << "  size " << size << "\n";
    return text.str();
}

// map.nodes and each node's variables map are indexed in step with network.nodes and
// node.variables. The map must therefore be computed from this same network, or the indexes would
// point at the wrong entries.
void print_network(std::ostream& out, const MeterNetwork& network, const NetworkMap& map) {
    for (std::size_t n = 0; n < network.nodes.size(); ++n) {
        const MeterNode& node = network.nodes[n];
        const NodeMap& nm = map.nodes[n];
        // Nodes are numbered from 1 for the reader, while n counts from 0.
        out << "Node " << n + 1 << ": ID " << node.address()
            << (node.id_type == AddressKind::secondary ? " (secondary)" : " (primary)") << " \"" << node.description
            << "\"";
        // The two not-polled reasons are tested separately, and each adds its own text.
        if (nm.polling == NodePolling::disabled) out << " - not polled: node disabled";
        if (nm.polling == NodePolling::no_enabled_variable) out << " - not polled: no enabled variable";
        out << "\n";
        // The Node State and Identification Number lines appear only when their size is non-zero.
        if (nm.node_state_size) out << item("Node State", nm.node_state_position, nm.node_state_size);
        if (nm.ident_size) out << item("Identification Number", nm.ident_position, nm.ident_size);
        for (std::size_t i = 0; i < node.variables.size(); ++i) {
            const MeterVariable& v = node.variables[i];
            const VariableMap& vm = nm.variables[i];
            const std::string name = "\"" + v.desc + "\"";
            // An unpolled variable gets no position line. The "variable disabled" reason is added
            // only when its enable flag is off; otherwise it reads just "not polled".
            if (!vm.polled) {
                out << "  " << name << " - not polled" << (v.enable ? "" : ": variable disabled") << "\n";
                continue;
            }
            out << item(name, vm.position, vm.size);
            // The scale byte sits at its own position and is always printed with size 1.
            if (vm.scale_byte) out << item("Scale - " + name, vm.scale_position, 1);
        }
    }
}

// Arguments are one name plus an optional "--csv FILE", with a repeated --csv keeping the last
// file. A second name, an unknown "--" word, or a trailing "--csv" with no file gives the usage
// error.
int run_mbus(CliContext& ctx) {
    std::string name;
    std::filesystem::path csv;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& word = ctx.args[i];
        if (word == "--csv") {
            if (i + 1 >= ctx.args.size()) return usage_error(ctx, "mbus");
            csv = ctx.args[++i];
        } else if (name.empty() && word.rfind("--", 0) != 0) {
            name = word;
        } else {
            return usage_error(ctx, "mbus");
        }
    }
    if (name.empty()) return usage_error(ctx, "mbus");
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, name)) return kExitRefused;
    // The product check comes after the configuration is opened, so an unknown name is reported
    // first.
    if (!app::uses_project_file(session.product_code(), app::ProjectFile::MBus)) {
        ctx.err << "Product code " << session.product_code() << " has no M-Bus network\n";
        return kExitRefused;
    }
    const LoadedNetwork loaded = load_network(*session.files().path(app::ProjectFile::MBus), session.product_code());
    // Entries that could not be read are reported, but the rest of the network is still mapped and
    // printed; the exit status becomes kExitRefused at the end.
    if (!loaded.problems.empty()) ctx.err << "Not read:\n" << loaded.problem_text();
    const NetworkLimits limits = load_network_limits(session.files().parameter_file(), session.product_code());
    const NetworkMap map = compute_network_map(loaded.network, limits.map);
    print_network(ctx.out, loaded.network, map);
    if (!csv.empty()) {
        // An address map of part of the network would be taken for the whole.
        if (loaded.save_needs_confirmation()) {
            ctx.err << "The network file was not read whole; the address map was not written.\n";
            return kExitRefused;
        }
        // address_map_file_name derives the written file's path from the --csv argument, and that
        // derived path is the one printed.
        const std::filesystem::path target = address_map_file_name(csv);
        if (const Status written = export_address_map(loaded.network, map, target); !written) {
            ctx.err << written.message() << "\n";
            return kExitRefused;
        }
        ctx.out << "Address map: " << target.string() << "\n";
    }
    // The bytes used are checked against the limits loaded from the parameter file.
    const BudgetCheck budget = check_budget(map.bytes_used(), limits, session.texts());
    const BudgetLimit limit = budget_limit(limits);
    // The label is UI text 810 from the session's text table, followed by the bytes used against
    // the limit and the source of that limit.
    ctx.out << session.texts()[810] << map.bytes_used() << " of " << limit.bytes << " (" << limit.source << ")\n";
    ctx.out << "Nodes polled: " << map.polled_nodes << " of " << loaded.network.nodes.size()
            << ", variables polled: " << map.polled_variables << "\n";
    switch (budget.verdict) {
    case BudgetVerdict::fits:
        ctx.out << "Budget: fits\n";
        break;
    case BudgetVerdict::warning:
        ctx.out << "Budget: " << budget.message.message << "\n";
        break;
    // A refused budget returns kExitRefused at once, while a warning still lets the command end
    // with kExitOk.
    case BudgetVerdict::refused:
        ctx.out << "Budget: " << budget.message.message << "\n";
        return kExitRefused;
    }
    // Read problems make the exit status kExitRefused even though the network was printed.
    return loaded.problems.empty() ? kExitOk : kExitRefused;
}

const CommandRegistration registration(
    {"mbus", "NAME [--csv FILE]",
     "print the M-Bus network of configuration NAME with every item's position and size in the data area, "
     "the bytes used and the budget; --csv writes the address map",
     run_mbus});

}  // namespace
}  // namespace braidor::cli

#pragma once
// Small M-Bus networks for the tests, written the way an engineer describes
// them: node by node, variable by variable.

#include <string>

#include "mbus/network_map.h"
#include "mbus/network_model.h"

namespace braidor::mbus::test {

inline MeterVariable var(int dim, const std::string& desc = "v") {
    MeterVariable v;
    v.desc = desc;
    v.dim = dim;
    return v;
}

template <class F>
MeterVariable var_with(int dim, F change) {
    MeterVariable v = var(dim);
    change(v);
    return v;
}

inline MeterNode node(std::int64_t primary, std::initializer_list<MeterVariable> variables = {}) {
    MeterNode n;
    n.id_primary = primary;
    n.description = "meter " + std::to_string(primary);
    n.variables = variables;
    return n;
}

template <class F>
MeterNode node_with(std::int64_t primary, std::initializer_list<MeterVariable> variables, F change) {
    MeterNode n = node(primary, variables);
    change(n);
    return n;
}

// The map as one line per node: "-" for a node not polled (with the reason),
// else its node state and identification number as position/size and each
// variable as position/size, "+s" for a scale byte, "-" when not polled.
inline std::string describe(const NetworkMap& map) {
    std::string text;
    for (const NodeMap& n : map.nodes) {
        if (n.polling == NodePolling::disabled) {
            text += "[disabled]";
            continue;
        }
        if (n.polling == NodePolling::no_enabled_variable) {
            text += "[no variable]";
            continue;
        }
        text += "[";
        if (n.node_state_size) text += "ns " + std::to_string(n.node_state_position) + "/" + std::to_string(n.node_state_size) + " ";
        if (n.ident_size) text += "id " + std::to_string(n.ident_position) + "/" + std::to_string(n.ident_size) + " ";
        for (const VariableMap& v : n.variables) {
            if (!v.polled) {
                text += "- ";
                continue;
            }
            text += std::to_string(v.position) + "/" + std::to_string(v.size) + (v.scale_byte ? "+s " : " ");
        }
        if (text.back() == ' ') text.pop_back();
        text += "]";
    }
    return text;
}

}  // namespace braidor::mbus::test

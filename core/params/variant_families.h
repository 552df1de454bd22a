#pragma once
// The two families of variants that the parameter file, the Set
// Communication window and its checks treat alike across the groups.

#include <algorithm>
#include <span>

namespace braidor::params {

// The converter tunnels a TCP port: the first group's port is an entry.
inline constexpr int kTunnelVariants[] = {0, 4, 8, 15, 24, 25, 27, 34, 2004};
// The first interface is the converter's SNMP agent (" SNMP " first group).
inline constexpr int kSnmpAgentVariants[] = {15, 16, 17, 18, 19, 21, 23, 30, 32, 33, 34, 35, 37, 1018};

inline bool is_tunnel_variant(int product_code) {
    return std::ranges::find(kTunnelVariants, product_code) != std::end(kTunnelVariants);
}
inline bool is_snmp_agent_variant(int product_code) {
    return std::ranges::find(kSnmpAgentVariants, product_code) != std::end(kSnmpAgentVariants);
}

}  // namespace braidor::params

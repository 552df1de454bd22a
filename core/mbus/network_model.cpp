#include "mbus/network_model.h"

#include <array>

namespace braidor::mbus {

int dimension_bytes(int dim, int length) {
    static constexpr std::array<int, 7> kFixed{1, 2, 4, 8, 3, 6, 4};
    if (dim == kDimVariableLength) return length;
    if (dim >= 0 && dim < static_cast<int>(kFixed.size())) return kFixed[static_cast<std::size_t>(dim)];
    return 2;
}

}  // namespace braidor::mbus

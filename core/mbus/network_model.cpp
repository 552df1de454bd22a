#include "mbus/network_model.h"

#include <array>

namespace braidor::mbus {

int dimension_bytes(int dim, int length) {
    static constexpr std::array<int, 7> kFixed{1, 2, 4, 8, 3, 6, 4};
    // The converter holds the length in one byte; a file may hold anything.
    if (dim == kDimVariableLength) return length < 0 ? 0 : length > 255 ? 255 : length;
    if (dim >= 0 && dim < static_cast<int>(kFixed.size())) return kFixed[static_cast<std::size_t>(dim)];
    return 2;
}

}  // namespace braidor::mbus

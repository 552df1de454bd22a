// The counter that "Auto Calculation of Bytes Used" reads: the bytes that
// the M-Bus network of the project uses in the converter's data, from the
// one data map of the network.

#include "mbus/network_budget.h"
#include "mbus/network_file.h"
#include "params/auto_byte_count.h"

namespace braidor::params {

NetworkByteCounter project_network_counter(const std::filesystem::path& project_folder) {
    return [project_folder](const ParameterSet& values) -> Result<int> {
        const mbus::LoadedNetwork loaded =
            mbus::load_network(project_folder / mbus::kNetworkFileName, values.product_code());
        // A network read only in part would give a count that is too small.
        if (loaded.state == mbus::NetworkFileState::unreadable || loaded.state == mbus::NetworkFileState::partly_read)
            return Failure{-1, loaded.load_message() + "\nNumber Byte Out is left as it was."};
        return mbus::bytes_used_for_number_byte_out(loaded.network, values);
    };
}

}  // namespace braidor::params

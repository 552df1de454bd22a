// The bytes that the M-Bus network of the project uses in the converter's
// data, from the one data map of the network.

#include "mbus/network_byte_counter.h"

#include "mbus/network_budget.h"
#include "mbus/network_file.h"

namespace braidor::mbus {

params::NetworkByteCounter project_network_counter(const std::filesystem::path& project_folder) {
    return [project_folder](const params::ParameterSet& values) -> Result<int> {
        const LoadedNetwork loaded = load_network(project_folder / kNetworkFileName, values.product_code());
        // A network read only in part would give a count that is too small.
        if (loaded.state == NetworkFileState::unreadable || loaded.state == NetworkFileState::partly_read)
            return Failure{-1, loaded.load_message() + "\nNumber Byte Out is left as it was."};
        return bytes_used_for_number_byte_out(loaded.network, values);
    };
}

}  // namespace braidor::mbus

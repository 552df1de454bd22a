#pragma once
// What the device update of each product code needs: its firmware number,
// the device name the update window shows, how the transfer is handed to the
// external updater, and which updater runs.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace braidor::update {

enum class Transfer {
    job_common,       // update job file of the common builder
    job_mbus,         // update job file of the M-Bus converters
    job_ethernet,     // update job file of the DMX / Ethernet converters
    tcp_bank_file,    // TCP updater, given the firmware and bin/bank.bin
    tcp_bin_folder,   // TCP updater, given the firmware and the bin folder
};

struct UpdateProduct {
    int product_code;
    int firmware_number;
    std::string_view device_name;       // "Insert the IP Address of " + this
    Transfer transfer;
    std::string_view updater;           // program in the program folder, without suffix
    std::string_view application_port;  // Application_Port of the job file
    bool reads_snmp_map_type;           // the parameter file is read before the job file
    bool third_processor;               // the job file has the STM32 operations
};

// The row of a product code, or nullptr for a code outside the table.
const UpdateProduct* update_product(int product_code);
std::span<const UpdateProduct> update_products();

bool uses_job_file(Transfer transfer);

// Names of the firmware images in the MASTER folder: "Sim" + number + suffix
// + ".sim" for the job file, "sim" + number + ".sim" for the TCP updaters.
std::string firmware_file_name(int firmware_number, std::string_view suffix);
std::string tcp_firmware_file_name(int firmware_number);

// The suffix of executable programs on this system ("" where programs carry
// none), and the updater's path in the program folder.
std::string_view executable_suffix();
std::filesystem::path updater_path(const std::filesystem::path& program_folder, std::string_view updater);

}  // namespace braidor::update

/*
 * Holds the table of converter product codes, each with its firmware number, device name, transfer
 * method, updater executable, port text, map type flag and STM32 flag, in the order given by the
 * column comment. update_product finds a row by product code. The helpers build firmware file
 * names and the updater's path with the platform's executable suffix. uses_job_file tells the
 * three job-file transfers apart from the two TCP ones.
 */
#include "update/update_products.h"

#include <algorithm>

namespace braidor::update {
namespace {

using enum Transfer;

// The updater shared by most job-file products; codes 1018 and 2004 name their own.
constexpr std::string_view kJobUpdater = "Ethernet_Update";

// Rows are positional aggregates, so each row's values must follow the field order of
// UpdateProduct. Several codes share a firmware number; for example, 3109 appears under both 18
// and 1018, and 3131 under both 4 and 2004.
constexpr UpdateProduct kProducts[] = {
    // code, firmware, device name, transfer, updater, port, map type, STM32
    {0, 3135, "GW-3135", job_common, kJobUpdater, "5000", false, false},
    {1, 3137, "GW-3137", tcp_bank_file, "TCP_3137_Update", "10000", false, false},
    {2, 3138, "GW-3138", tcp_bank_file, "TCP_3138_Update", "10000", false, false},
    {3, 3134, "GW-3134", tcp_bank_file, "TCP_3134_Update", "10000", false, false},
    {4, 3131, "GW-3131", job_common, kJobUpdater, "5000", false, false},
    {5, 3132, "GW-3132", tcp_bank_file, "TCP_3132_Update", "10000", false, false},
    {6, 3139, "GW-3139", job_common, kJobUpdater, "5000", false, false},
    {7, 3129, "GW-3129", tcp_bin_folder, "TCP_3129_Update", "10000", false, false},
    {8, 3136, "GW-3136", job_common, kJobUpdater, "10000", false, false},
    {9, 3130, "GW-3130", job_common, kJobUpdater, "10000", false, false},
    {10, 3102, "GW-3102", job_mbus, kJobUpdater, "10000", false, false},
    {11, 3140, "GW-3140", job_common, kJobUpdater, "5000", false, false},
    {12, 3141, "GW-3141", job_common, kJobUpdater, "5000", false, true},
    {13, 3145, "GW-3145", job_common, kJobUpdater, "5000", false, false},
    {14, 3125, "GW-3125", tcp_bin_folder, "TCP_3125_Update", "10000", false, false},
    {15, 3104, "GW-3104", job_common, kJobUpdater, "10000", false, false},
    {16, 3110, "GW-3110", job_common, kJobUpdater, "10000", true, false},
    {17, 3112, "GW-3112", job_common, kJobUpdater, "10000", true, false},
    {18, 3109, "GW-3109", job_common, kJobUpdater, "10000", true, false},
    {19, 3111, "GW-3111", job_common, kJobUpdater, "10000", true, false},
    {20, 3142, "GW-3142", job_common, kJobUpdater, "5000", false, false},
    {21, 3108, "GW-3108", job_mbus, kJobUpdater, "10000", false, false},
    {22, 3143, "GW-3143", tcp_bank_file, "TCP_3143_Update", "10000", false, false},
    {23, 3113, "GW-3113", tcp_bank_file, "TCP_3113_Update", "10000", false, false},
    {24, 3123, "GW-3123", tcp_bin_folder, "TCP_3123_Update", "10000", false, false},
    {25, 3114, "GW-3114", job_common, kJobUpdater, "5000", false, false},
    {26, 3115, "GW-3115", job_common, kJobUpdater, "5000", false, false},
    {27, 3120, "GW-3120", job_common, kJobUpdater, "5000", false, false},
    {28, 3126, "GW-3126", job_common, kJobUpdater, "5000", false, false},
    {29, 3119, "GW-3119", job_ethernet, kJobUpdater, "5000", false, false},
    {30, 3116, "GW-3116", job_common, kJobUpdater, "10000", true, false},
    {31, 3144, "GW-3144", job_ethernet, kJobUpdater, "5000", false, false},
    {32, 3107, "GW-3107", job_common, kJobUpdater, "10000", false, false},
    {33, 3105, "GW-3105", job_common, kJobUpdater, "10000", false, false},
    {34, 3121, "GW-3121", job_common, kJobUpdater, "10000", false, false},
    {35, 3106, "GW-3106", job_common, kJobUpdater, "10000", false, false},
    {36, 3118, "GW-3118", job_common, kJobUpdater, "10000", false, false},
    {37, 3117, "GW-3117", job_common, kJobUpdater, "10000", true, false},
    {1018, 3109, "VM-7010 Desktop", job_common, "Ethernet_Update_VLM", "10000", true, false},
    {2004, 3131, "TW-5520", job_common, "Ethernet_Update_TWC", "5000", false, false},
};

}  // namespace

// A linear search that returns the first row with the code; an unknown code gives nullptr, which
// callers must check.
const UpdateProduct* update_product(int product_code) {
    const auto found = std::find_if(std::begin(kProducts), std::end(kProducts),
                                    [&](const UpdateProduct& p) { return p.product_code == product_code; });
    return found == std::end(kProducts) ? nullptr : &*found;
}

std::span<const UpdateProduct> update_products() { return kProducts; }

// tcp_bank_file and tcp_bin_folder give false.
bool uses_job_file(Transfer transfer) {
    return transfer == job_common || transfer == job_mbus || transfer == job_ethernet;
}

// For example, firmware 3141 with suffix "_FixMap" gives "Sim3141_FixMap.sim".
std::string firmware_file_name(int firmware_number, std::string_view suffix) {
    return "Sim" + std::to_string(firmware_number) + std::string(suffix) + ".sim";
}

// This name starts with a lowercase "sim", for example "sim3129.sim", unlike firmware_file_name.
std::string tcp_firmware_file_name(int firmware_number) { return "sim" + std::to_string(firmware_number) + ".sim"; }

// Returns ".exe" on Windows and an empty string elsewhere.
std::string_view executable_suffix() {
#ifdef _WIN32
    return ".exe";
#else
    return "";
#endif
}

// For example, "TCP_3137_Update" becomes program_folder/TCP_3137_Update.exe on Windows and
// program_folder/TCP_3137_Update elsewhere.
std::filesystem::path updater_path(const std::filesystem::path& program_folder, std::string_view updater) {
    return program_folder / (std::string(updater) + std::string(executable_suffix()));
}

}  // namespace braidor::update

#pragma once
// The update job file Ethernet_Update.xml: one generic builder reads the
// operation tables of job_operations.h for the product code and the ticked
// boxes.

#include <filesystem>
#include <string>

#include "common/result.h"

namespace braidor::update {

// The four option boxes of the update window (all ticked at start).
struct UpdateBoxes {
    bool firmware = true;
    bool read_firmware = true;
    bool configuration = true;
    bool read_configuration = true;
};

struct JobFileInput {
    int product_code = 9;
    std::string ip_address;              // IP_Address_Dev, as the edits give it
    UpdateBoxes boxes;
    std::filesystem::path master_folder; // absolute: the program's MASTER folder
    std::filesystem::path bin_folder;    // absolute: the project's bin folder
    int snmp_map_type = 1;               // chooses the "_FixMap" firmware when not 1
};

inline constexpr const char* kJobFileName = "Ethernet_Update.xml";

// The job file's text for a product code that uses one; a failure for a
// product code that hands its transfer to a TCP updater or is unknown.
Result<std::string> build_job_file(const JobFileInput& input);

// Builds the job file and writes it whole (temporary file and rename).
Status write_job_file(const JobFileInput& input, const std::filesystem::path& file);

// The SNMP map type as the job file needs it: SNMP_MapType of the parameter
// file (missing key or no number: 0); no parameter file, a file that cannot
// be read, and product codes 30 and 1018: 1.
int job_snmp_map_type(int product_code, const std::filesystem::path& parameter_file);

}  // namespace braidor::update

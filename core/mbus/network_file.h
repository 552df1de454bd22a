#pragma once
// The project's M-Bus network file M_Bus.xml: root M-Bus_Network, one Nodo
// element per node with one Variabile element per variable, every value an
// attribute; product code 21 adds the SNMP trap attributes.
//
// Reading never fails loudly: a node or variable that cannot be read is left
// out and named in the problems, and the rest of the file is kept. A file
// read only in part (or not at all) must not be replaced without the user's
// confirmation, since that would lose what could not be read.

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "common/result.h"
#include "mbus/network_model.h"

namespace braidor::mbus {

inline constexpr const char* kNetworkFileName = "M_Bus.xml";
inline constexpr const char* kNetworkRoot = "M-Bus_Network";
inline constexpr const char* kNetworkVersionComment = "SW_VERSION = 1.310";

enum class NetworkFileState {
    absent,       // no file: an empty network
    read,         // every node and variable read
    partly_read,  // some nodes or variables could not be read (see problems)
    unreadable,   // not well-formed XML: an empty network
};

struct LoadedNetwork {
    MeterNetwork network;
    NetworkFileState state = NetworkFileState::absent;
    std::vector<std::string> problems;  // one line per item left out, or the parser's message

    bool save_needs_confirmation() const {
        return state == NetworkFileState::partly_read || state == NetworkFileState::unreadable;
    }
    // The problems as one text for a message box or the command line.
    std::string problem_text() const;
    // The message shown when the network is opened with problems.
    std::string load_message() const;
    // The question asked before such a file is replaced by a save.
    std::string overwrite_question() const;
};

// The network held by a document element. Every element child of root is a
// node and every element child of a node a variable, whatever their names.
LoadedNetwork read_network(pugi::xml_node root, int product_code);
LoadedNetwork load_network(const std::filesystem::path& file, int product_code);

// The whole file as written (two-blank indentation, no declaration).
std::string network_file_text(const MeterNetwork& network, int product_code);
Status save_network(const MeterNetwork& network, int product_code, const std::filesystem::path& file);

enum class ImportOutcome {
    imported,  // the project's file now holds the chosen file's bytes
    same_file, // the chosen file is the project's own file: nothing changed
};

inline constexpr const char* kImportSameFileText =
    "The chosen file is the project's own M-Bus network: nothing was changed.";

// Import Network: copies source byte for byte over the project's network
// file through a temporary file and a rename, so the old file stays whole
// until the new one is. A source that cannot be read (a folder, a missing or
// unreadable file) changes nothing and fails with a message.
Result<ImportOutcome> import_network(const std::filesystem::path& source,
                                     const std::filesystem::path& project_file);

}  // namespace braidor::mbus

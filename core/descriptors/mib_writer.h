#pragma once
// The SNMP MIB module (SMIv2 text) shared by the SNMP agent variants: a
// fixed tree under the maker's enterprise number, one scalar object per
// entry of the read list (read-only) and of the write list (read-write), and
// one notification per read entry that carries its object. Lines end in
// CR LF; the text is plain ASCII.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace braidor::descriptors {

// The most objects of each list.
inline constexpr std::size_t kMibMaxEntries = 256;
// The maker's enterprise number.
inline constexpr int kMibEnterpriseNumber = 58213;

// One published value: its description as the user typed it, and whether
// the agent publishes it as an integer (else as an octet string).
struct MibEntry {
    std::string description;
    bool integer = false;
    bool operator==(const MibEntry&) const = default;
};

struct MibLists {
    std::vector<MibEntry> read;   // data read from the field side, sent as traps
    std::vector<MibEntry> write;  // data written to the field side
};

// The object names of the entries, in list order. A description becomes
// the name when it makes a valid identifier; otherwise it is mended: blanks
// and other characters that a name cannot hold are dropped and the letter
// after them is capitalised, the first letter is lower-cased, and the name is
// cut to 64 characters. An entry whose description is empty, starts with a
// digit or leaves a name that the module already uses (the fixed tree, a
// notification, an earlier entry; compared without regard to case) takes
// "bufferinval" or "bufferoutval" followed by its number.
struct MibNames {
    std::vector<std::string> read;
    std::vector<std::string> write;
};
MibNames mib_object_names(const MibLists& lists);

// A description as it stands between the quotation marks of the module:
// double quotation marks become single ones, control characters blanks, and
// each character outside ASCII a "?".
std::string mib_quoted_text(std::string_view description);

// The whole module. Lists longer than kMibMaxEntries are cut.
std::string mib_document(const MibLists& lists);

}  // namespace braidor::descriptors

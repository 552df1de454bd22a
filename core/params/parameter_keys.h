#pragma once
// What one key of the parameter file is: its kind, its list items, its
// defaults and how the Set Communication window shows it. Every variant's
// parameters are a list of these descriptors (see variant_parameters.h); the
// reader, the writer, the checks and the window work from the list alone.

#include <optional>
#include <span>
#include <string_view>

namespace braidor::params {

enum class KeyKind {
    number,  // free-text entry, stored exactly as typed, checked on save
    flag,    // check box or radio button, stored "1" or "0"
    index,   // drop-down list, stored as the position of the selected item
    choice,  // drop-down list, stored as the text of the selected item
    text,    // free-text entry, stored as typed
};

// How a field meets the file. Almost every field is one element named like
// the field; two window fields spread over several elements.
enum class Storage {
    key,
    // The list "1", "2", "3" stored as the three flags <key>1, <key>2, <key>3,
    // exactly one "1". Reading: position 2 unless a flag reads "1"; the flags
    // are examined in order and the last that reads "1" wins.
    version_flags,
    // The DMX channel count, stored in PROFINET_NB_IN with "OUT" and in
    // PROFINET_NB_OUT with "IN"; the other element holds "1".
    dmx_channels,
};

// The group box of the Set Communication window that shows a field.
enum class GroupBox {
    first,  // " PROFINET ", or " SNMP " for the SNMP-agent variants
    serial,
    can,
    dnet_master,
    dnet_slave,
    profibus_slave,
    modbus_master,
    modbus_slave,
    nmea2000,
    j1939,
    canopen,
    mbus,
    modbus_tcp_master,
    modbus_tcp_slave,
    ethernet_ip,
    snmp,
    dmx,
    ethernet,
};

struct KeyDescriptor {
    // The element name (for Storage::version_flags the common stem of the
    // three element names; for Storage::dmx_channels a name of its own).
    std::string_view key{};
    KeyKind kind = KeyKind::number;
    // The value of an absent key, in the form the values hold it: the text
    // for number and text, "1"/"0" for a flag, the item position for index
    // and choice.
    std::string_view fallback{};
    // A new project's starting value, where it differs from the fallback.
    std::optional<std::string_view> fresh{};
    std::span<const std::string_view> items{};  // index and choice
    // Most characters the entry takes (text entries; 0: no limit). A privacy
    // pass phrase in hexadecimal takes twice as many.
    int max_length = 0;
    // The value is always the fallback: the stored text is ignored on reading
    // and the fallback is written.
    bool fixed = false;
    // An index key read by exact text: only the plain decimal text of a
    // position ("0", "1") selects it; any other text gives the fallback.
    bool exact_index = false;
    Storage storage = Storage::key;
    // Filled in when a variant's list is put together: the window's group box
    // and whether the variant shows the field (a hidden field keeps the value
    // it was loaded with and is written back unchanged).
    GroupBox box = GroupBox::first;
    bool shown = true;
};

// A named run of keys that the variants write together, in order.
struct KeyGroup {
    std::string_view name;
    std::span<const KeyDescriptor> keys;
};

}  // namespace braidor::params

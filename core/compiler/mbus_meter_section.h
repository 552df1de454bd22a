#pragma once
// The M-Bus meter section: which meters the converter polls, which values it
// takes from each answer and where each value goes in its data area; and, for
// product code 21 with a fixed SNMP map, the SNMP entries published for the
// same items. Every data-area position, size, scale byte and whether an item
// is polled at all comes from the network's data map (mbus/network_map.h),
// the same map the network editor, the address map and the byte counts use.
//
// Section layout from its start s (positions are offsets from the start of
// the section's own image):
//   s        header: position of the first node record, position of the trailer
//   s + 8    one node record per polled node, in file order
//            one variable record per polled variable, grouped by node
//            text area: the ASCII unit texts of type 21 variables, each reversed
//            trailer (only with a parameter file)

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "common/result.h"
#include "compiler/bank_dump.h"
#include "compiler/bank_layout.h"
#include "compiler/build_state.h"
#include "compiler/byte_buffer.h"
#include "mbus/network_map.h"
#include "mbus/network_model.h"

namespace braidor::compiler {

// Record layouts of the section, shared by the encoder and the bank dump.
const EntryLayout& meter_section_header();
const EntryLayout& meter_node_record();
// 26 bytes; 27 for product code 21, which adds the post operation.
const EntryLayout& meter_variable_record(int product_code);
const EntryLayout& meter_trailer();

// The network of a compile with its data map.
struct PlacedNetwork {
    mbus::MeterNetwork network;
    mbus::NetworkMap map;
};

// Reads the compile's M_Bus.xml through the network model (no file: an
// empty network) and computes its data map with the parameter file's map
// settings. Refuses a file that cannot be read whole and a network over its
// byte budget (the editor's message). Computed once per compile.
Result<std::shared_ptr<const PlacedNetwork>> placed_network(BuildState& state);

// Appends a meter section at the image's current length.
Status append_mbus_meters(BuildState& state, ByteBuffer& image);
// Appends the 48-byte SNMP entries of every published item (node state,
// identification number, each polled value) and sets their count.
Status append_mbus_snmp_entries(BuildState& state, ByteBuffer& image);

// Reads a meter section back by field names: header, nodes, variables, the
// texts and the trailer. bytes start at offset of the image; a section that
// does not hold together is named in the note, never read past its end.
DumpedSection dump_meter_section(int product_code, std::size_t offset, std::span<const std::uint8_t> bytes);

}  // namespace braidor::compiler

// The scanned meters written into the M-Bus network file and read back by
// the network file's reader.

#include <gtest/gtest.h>

#include <optional>

#include "common/atomic_file.h"
#include "core/mbus/telegram_builder.h"
#include "mbus/decoder.h"
#include "mbus/network_file.h"
#include "mbus/scan_result_file.h"
#include "support/test_support.h"

namespace braidor::mbus {
namespace {

// Product code handed to every save and load in this file; the same value is used when a file is
// written and when it is read back.
constexpr int kProduct = 10;

// Uses EXPECT_TRUE rather than ASSERT_TRUE because the ASSERT_ macros only work in functions
// returning void; callers check List_Var's size before indexing into it.
TSlave_MBus decoded_meter() {
    // Record order fixes the variable order the first test checks: index 0 is the BCD volume, 1
    // the variable-length record, 2 the maximum and 3 the minimum.
    const test::ByteList records{
        0x0E, 0x13, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00,  // 12-digit BCD volume
        0x0D, 0xFD, 0x0C, 0x05, 'A', 'B', 'C', 'D', 'E',  // 5 bytes of variable length
        0x14, 0x13, 0x01, 0x00, 0x00, 0x00,              // maximum
        0x22, 0x5A, 0x10, 0x00,                          // minimum
    };
    std::optional<TSlave_MBus> meter;
    const auto decoded = decode_telegram(test::telegram(records), meter);
    EXPECT_TRUE(decoded.ok());
    return *meter;
}

TEST(ScanResultFile, RecordsBecomeVariablesWithTheirDimensionsAndTicks) {
    TSlave_MBus meter = decoded_meter();
    ASSERT_EQ(meter.List_Var.size(), 4u);
    // Clearing the fourth record's Enable shows that per-variable ticks reach the file: it comes
    // back with enable false while the other three stay true.
    meter.List_Var[3].Enable = false;
    braidor::test::ScratchDir dir;
    const auto file = dir / "M_Bus.xml";
    // Read against the checks below: the secondary kind becomes id_type secondary, the 3 comes
    // back as cut_after, and the last value turns on the BCD conversion that the end of the test
    // switches off.
    ScanResultOptions options{ScanKind::saSecondaryAddress, true, false, 3, true};
    const std::vector<TSlave_MBus> meters{meter, meter};
    // The two copies differ only in their tick, so the second node shows that an unticked meter is
    // stored disabled without clearing its variables' ticks.
    ASSERT_TRUE(save_scan_result(file, kProduct, meters, {true, false}, options, ScanSaveMode::replace));

    const LoadedNetwork loaded = load_network(file, kProduct);
    ASSERT_EQ(loaded.state, NetworkFileState::read) << loaded.problem_text();
    ASSERT_EQ(loaded.network.nodes.size(), 2u);
    const MeterNode& node = loaded.network.nodes[0];
    EXPECT_TRUE(node.enable);
    EXPECT_FALSE(loaded.network.nodes[1].enable);  // unticked meter, records keep their ticks
    EXPECT_TRUE(loaded.network.nodes[1].variables[0].enable);
    EXPECT_EQ(node.id_type, AddressKind::secondary);
    // The telegram carries the identification as BCD bytes 78 56 34 12, read back as the decimal
    // number 12345678; the primary address 5 comes from the telegram's address byte.
    EXPECT_EQ(node.id_secondary, 12345678);
    EXPECT_EQ(node.id_primary, 5);
    EXPECT_EQ(node.description, meter.descManufacture);
    EXPECT_TRUE(node.send_snd_nke);
    EXPECT_FALSE(node.reset_app);
    EXPECT_EQ(node.cut_after, 3);  // as typed
    ASSERT_EQ(node.variables.size(), 4u);

    struct Expect {
        int dim, length, fun_field, position;
        bool bcd, enable;
    };
    // Dim follows coding_dimension of the DIF's low nibble and byte count: 0Eh is coding 14 with 6
    // bytes, giving 5; 0Dh is coding 13, giving 7; 14h is coding 4, giving 2; 22h is coding 2,
    // giving 1. Fun_field is editor_function_field of DIF bits 4-5: 14h has 1 and gives 2, 22h has
    // 2 and gives 1. Positions count from 1.
    const Expect expected[] = {{5, 0, 0, 1, true, true}, {7, 5, 0, 2, false, true}, {2, 0, 2, 3, false, true},
                               {1, 0, 1, 4, false, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const MeterVariable& v = node.variables[i];
        const TVariable_MBus& r = meter.List_Var[i];
        EXPECT_EQ(v.dim, expected[i].dim);
        EXPECT_EQ(v.length, expected[i].length);
        EXPECT_EQ(v.fun_field, expected[i].fun_field);
        EXPECT_EQ(v.position, expected[i].position);
        EXPECT_EQ(v.bcd_to_int, expected[i].bcd);
        EXPECT_EQ(v.enable, expected[i].enable);
        EXPECT_EQ(v.type, r.type_data);
        EXPECT_EQ(v.vife, r.Type_Data_Vife);
        // Each description is the decoder's text with the same suffix appended.
        EXPECT_EQ(v.desc, r.Desc_Type_Data + " (U0S0T0)");
    }

    // Without the BCD option the 12-digit BCD record is not converted.
    options.bcd_to_int = false;
    // scan_result_node builds one node without writing a file, so the option's effect on the BCD
    // flag is checked directly.
    EXPECT_FALSE(scan_result_node(meter, true, options).variables[0].bcd_to_int);
}

TEST(ScanResultFile, AppendKeepsTheNodesAlreadyThereAndRefusesAFileItCannotRead) {
    braidor::test::ScratchDir dir;
    const auto file = dir / "M_Bus.xml";
    const TSlave_MBus meter = decoded_meter();
    const ScanResultOptions options;

    // Appending to a missing file writes a new one.
    ASSERT_TRUE(save_scan_result(file, kProduct, std::vector{meter}, {}, options, ScanSaveMode::append));
    // The second append adds its two meters after the one already stored, giving three.
    ASSERT_TRUE(save_scan_result(file, kProduct, std::vector{meter, meter}, {}, options, ScanSaveMode::append));
    EXPECT_EQ(load_network(file, kProduct).network.nodes.size(), 3u);
    // Every save writes kNetworkVersionComment into the file text.
    EXPECT_NE(braidor::test::read_file(file).find(kNetworkVersionComment), std::string::npos);

    // Replace discards the three stored nodes and keeps only the new one.
    ASSERT_TRUE(save_scan_result(file, kProduct, std::vector{meter}, {}, options, ScanSaveMode::replace));
    EXPECT_EQ(load_network(file, kProduct).network.nodes.size(), 1u);

    // A truncated document that load cannot parse; append must refuse it rather than rewrite it,
    // and the file keeps exactly these bytes.
    braidor::test::write_file(file, "<M-Bus_Network><Nodo");
    const Status refused = save_scan_result(file, kProduct, std::vector{meter}, {}, options, ScanSaveMode::append);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(braidor::test::read_file(file), "<M-Bus_Network><Nodo");
}

// Codings 9 to 12 and 14 give the same dim as 1 to 4 and 6; codings 0, 8 and 15 give dim 255 and
// no registers. For fixed codings, registers are the byte count halved and rounded up, e.g. 3
// bytes give 2; coding 13 is listed at three lengths because its count follows the length given.
TEST(ScanResultFile, DimensionsByDataCoding) {
    struct Case {
        int coding, bytes, dim, registers;
    };
    for (const Case& c : {Case{1, 1, 0, 1}, Case{2, 2, 1, 1}, Case{3, 3, 4, 2}, Case{4, 4, 2, 2}, Case{5, 4, 6, 2},
                          Case{6, 6, 5, 3}, Case{7, 8, 3, 4}, Case{9, 1, 0, 1}, Case{10, 2, 1, 1},
                          Case{11, 3, 4, 2}, Case{12, 4, 2, 2}, Case{14, 6, 5, 3}, Case{13, 5, 7, 3},
                          Case{13, 4, 7, 2}, Case{13, 6, 7, 4}, Case{0, 0, 255, 0}, Case{8, 0, 255, 0},
                          Case{15, 0, 255, 0}}) {
        SCOPED_TRACE(c.coding);
        EXPECT_EQ(coding_dimension(c.coding, c.bytes).dim, c.dim);
        EXPECT_EQ(coding_dimension(c.coding, c.bytes).registers, c.registers);
    }
    // Function fields 1 and 2 swap places and 3 stays, which is why the maximum record above
    // carries 2 and the minimum carries 1.
    EXPECT_EQ(editor_function_field(1), 2);
    EXPECT_EQ(editor_function_field(2), 1);
    EXPECT_EQ(editor_function_field(3), 3);
}

}  // namespace
}  // namespace braidor::mbus

/*
 * Drives decode_telegram with long frames that the test telegram() helper builds around
 * hand-written record bytes. It checks both the meter record the decoder fills in and the
 * TelegramDecoded it returns. decode_records wraps one decode with a chosen decimal separator, and
 * check_record compares only the fields a case sets, so each table lists just what it is about.
 * The tables cover scaling and edge cases, the value text of each data coding, combined VIF
 * extensions, and records that stop reading. Further tests cover a meter built over two telegrams,
 * refused frames and the header texts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/mbus/telegram_builder.h"
#include "mbus/decoder.h"
#include "mbus/names.h"

namespace braidor::mbus {
namespace {

using test::ByteList;
using test::telegram;

// The meter and the decode result of one call, copied out of the optional.
struct Decoded {
    TSlave_MBus meter;
    TelegramDecoded telegram;
};

// On failure the test is marked failed and a default Decoded with no records comes back, so the
// callers' record-count ASSERTs then stop the case.
Decoded decode_records(const ByteList& records, const std::string& separator = ".") {
    std::optional<TSlave_MBus> meter;
    DecodeOptions options;
    options.decimal_separator = separator;
    const auto decoded = decode_telegram(telegram(records), meter, options);
    EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.failure().message);
    if (!decoded.ok()) return {};
    return {*meter, *decoded};
}

// What a case expects of its only (or first) record; unset fields are not
// checked.
struct Expect {
    std::optional<std::string> description;
    std::optional<std::string> value;
    std::optional<int> type_data;
    std::optional<int> vife_index;
    std::optional<std::uint64_t> storage;
    std::optional<std::uint32_t> tariff;
    std::optional<std::string> plain_text_unit;
};

// Compares only the fields the case set. Each EXPECT reports on its own, so one record can show
// several mismatches.
void check_record(const TVariable_MBus& r, const Expect& e) {
    if (e.description) EXPECT_EQ(r.Desc_Type_Data, *e.description);
    if (e.value) EXPECT_EQ(r.ValueStr, *e.value);
    if (e.type_data) EXPECT_EQ(r.type_data, *e.type_data);
    if (e.vife_index) EXPECT_EQ(r.Type_Data_Vife, *e.vife_index);
    if (e.storage) EXPECT_EQ(r.storage_number, *e.storage);
    if (e.tariff) EXPECT_EQ(r.tarif, *e.tariff);
    if (e.plain_text_unit) EXPECT_EQ(r.VIF_ASCII, *e.plain_text_unit);
}

// Each case decodes one telegram of its records. It checks the record count, the more-records
// flag, that nothing was left incomplete, the manufacturer letters and the first record.
TEST(TelegramDecoder, DocumentedEdgeCases) {
    struct Case {
        const char* name;
        ByteList records;
        Expect expect;
        // Defaults for most cases: one record, the last telegram, and a point as separator.
        std::size_t record_count = 1;
        bool last_telegram = true;
        const char* separator = ".";
    };
    const Case cases[] = {
        {"volume 12.345", {0x04, 0x13, 0x39, 0x30, 0x00, 0x00}, {.description = "Volume m3", .value = "12.345", .type_data = 2}},
        {"volume with the window's separator", {0x04, 0x13, 0x39, 0x30, 0x00, 0x00}, {.value = "12,345"}, 1, true, ","},
        {"BCD energy", {0x0C, 0x06, 0x78, 0x56, 0x34, 0x12}, {.description = "Energy Wh", .value = "12345678000", .type_data = 0}},
        {"negative BCD nibble", {0x0C, 0x13, 0x78, 0x56, 0x34, 0xF1}, {.value = "-1345.678"}},
        {"date 31/12/00", {0x42, 0x6C, 0x1F, 0x0C},
         {.description = "Time Point Date (Type G)", .value = "31/12/00", .type_data = 20, .storage = 1}},
        {"date with year bits from both bytes", {0x42, 0x6C, 0xE1, 0x8C}, {.value = "01/12/71"}},
        {"date and time of a real meter", {0x04, 0x6D, 0x19, 0x0F, 0x8A, 0x17},
         {.description = "Time Point Date and Time (Type F)", .value = "10/07/12 15:25"}},
        {"1Fh: more records follow", {0x04, 0x13, 0x39, 0x30, 0x00, 0x00, 0x1F, 0xAA, 0xBB}, {.value = "12.345"}, 1, false},
        {"2Fh fillers are skipped", {0x2F, 0x2F, 0x04, 0x13, 0x39, 0x30, 0x00, 0x00, 0x2F, 0x2F}, {.value = "12.345"}},
        {"FD 17h", {0x01, 0xFD, 0x17, 0x05},
         {.description = "Error Flag (Binary)", .value = "5", .type_data = 19, .vife_index = 18}},
        {"VIF 93h with VIFE 3Ch", {0x04, 0x93, 0x3C, 0x39, 0x30, 0x00, 0x00},
         {.description = "Volume m3 - Accumulation of abs Value Only if Negative Contributions (Backward Flow)",
          .value = "12.345", .type_data = 2, .vife_index = 96}},
        {"plain-text unit kWh", {0x02, 0x7C, 0x03, 0x68, 0x57, 0x6B, 0x2A, 0x00},
         {.description = "Vif in following String", .value = "42", .type_data = 21, .plain_text_unit = "kWh"}},
        // DIF 42h alone has no extension bit; C2h is the same DIF followed by a DIFE.
        {"storage number 5 with tariff 1", {0xC2, 0x12, 0x13, 0x39, 0x30},
         {.value = "12.345", .storage = 5, .tariff = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decode_records(c.records, c.separator);
        ASSERT_EQ(d.meter.List_Var.size(), c.record_count);
        // A record list ending in DIF 1Fh, as in the "more records follow" case, leaves
        // last_telegram false.
        EXPECT_EQ(d.telegram.last_telegram, c.last_telegram);
        EXPECT_EQ(d.telegram.incomplete, "");
        EXPECT_EQ(d.meter.descManufacture, "KAM");  // manufacturer 2C2Dh in every test telegram
        check_record(d.meter.List_Var.front(), c.expect);
    }
}

// Checks both the value text and DataFieldStr, the name of the data coding, for each coding in the
// table.
TEST(TelegramDecoder, ValueTextOfEachDataCoding) {
    struct Case {
        ByteList records;  // VIF 78h (fabrication number) carries no scale
        const char* value;
        const char* coding_text;
    };
    // The last case, a DIF with no data, must give an empty value and an empty coding name.
    const Case cases[] = {
        {{0x01, 0x78, 0xFF}, "-1", "8 Bit Integer"},
        {{0x02, 0x78, 0x34, 0x12}, "4660", "16 Bit Integer"},
        {{0x03, 0x78, 0xFE, 0xFF, 0xFF}, "-2", "24 Bit Integer"},
        {{0x04, 0x78, 0x00, 0x00, 0x00, 0x80}, "-2147483648", "32 Bit Integer"},
        {{0x05, 0x78, 0x00, 0x00, 0xC0, 0x3F}, "1.5", "32 Bit Real"},
        {{0x06, 0x78, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-1", "48 Bit Integer"},
        {{0x07, 0x78, 0x00, 0x10, 0xA5, 0xD4, 0xE8, 0x00, 0x00, 0x00}, "1000000000000", "64 Bit Integer"},
        {{0x09, 0x78, 0x42}, "42", "2 Digit BCD"},
        {{0x0A, 0x78, 0x34, 0xF1}, "-134", "4 Digit BCD"},
        {{0x0B, 0x78, 0x56, 0x34, 0x12}, "123456", "6 Digit BCD"},
        {{0x0C, 0x78, 0xBD, 0xEB, 0xDD, 0xDD}, "DDDDEBBD", "8 Digit BCD"},  // not decimal: no number
        {{0x0E, 0x78, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12}, "123456789012", "12 Digit BCD"},
        {{0x0D, 0x78, 0xC2, 0x34, 0x12}, "1234", "Variable Length - Positive BCD Number with 4 digits"},
        {{0x0D, 0x78, 0xD2, 0x34, 0x12}, "-1234", "Variable Length - Negative BCD Number with 4 digits"},
        {{0x0D, 0x78, 0x03, 0x43, 0x42, 0x41}, "ABC", "Variable Length - ASCII String with 3characters"},
        {{0x0D, 0x78, 0xE2, 0xCD, 0xAB}, "ABCD", "Variable Length - Binary Number with 2 Bytes"},
        {{0x00, 0x78}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coding_text);
        const Decoded d = decode_records(c.records);
        ASSERT_EQ(d.meter.List_Var.size(), 1u);
        EXPECT_EQ(d.meter.List_Var[0].ValueStr, c.value);
        EXPECT_EQ(d.meter.List_Var[0].DataFieldStr, c.coding_text);
    }
}

// Checks how VIF extensions change a record's description, scale, data type and vife index.
TEST(TelegramDecoder, VifExtensionsCombine) {
    struct Case {
        const char* name;
        ByteList records;
        Expect expect;
    };
    // As the cases show, an FB or FD table code sets the description and index, while an unlisted
    // code gives Reserved with index 0. With several VIFEs the first one's index is kept and each
    // text is appended after " - ". After 7Fh, or under VIF FFh, the remaining extensions are not
    // interpreted.
    const Case cases[] = {
        {"FB table with its exponent", {0x02, 0xFB, 0x01, 0x0C, 0x00}, {.description = "Energy MWh", .value = "12", .vife_index = 51}},
        {"FB code the table does not list", {0x01, 0xFB, 0x06, 0x01}, {.description = "Reserved", .vife_index = 0}},
        {"combinable code the table does not list replaces the text", {0x01, 0x93, 0x08, 0x01},
         {.description = " - Reserved", .type_data = 2, .vife_index = 0}},
        {"first VIFE index is kept, scales add up", {0x01, 0x93, 0xFD, 0x22, 0x01},
         {.description = "Volume m3 - Multiplicative Cerrection Factor: 10^(3) - Per Hour", .value = "1", .vife_index = 105}},
        {"phase names the next VIFE", {0x01, 0xFD, 0xC8, 0xFC, 0x02, 0x01},
         {.description = "Electric Units Volts - At Phase L2", .value = "0.1", .vife_index = 38}},
        {"date VIFE on a 16-bit value", {0x02, 0x93, 0x6A, 0x1F, 0x0C},
         {.description = "Volume m3 - Date(/Time) of Begin of First", .value = "31/12/00", .vife_index = 102}},
        {"VIFEs after 7Fh belong to the manufacturer", {0x01, 0x93, 0xFF, 0x22, 0x01},
         {.description = "Volume m3 - Next VIFEs and Data of This Block Are Manufacturer Specific", .value = "0.001"}},
        {"VIF FFh interprets no VIFE", {0x01, 0xFF, 0x22, 0x01}, {.description = "Manufacturer Specific", .type_data = -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decode_records(c.records);
        ASSERT_EQ(d.meter.List_Var.size(), 1u);
        check_record(d.meter.List_Var[0], c.expect);
    }
}

// Each case appends a tail to one good record. Reading stops at the first bad record, the good
// record must survive, and incomplete must name the reason.
TEST(TelegramDecoder, BadRecordsStopReadingAndKeepEarlierRecords) {
    // A volume record that decodes to 12.345, as in the edge-case table.
    const ByteList good{0x04, 0x13, 0x39, 0x30, 0x00, 0x00};
    const ByteList ten_extensions(9, 0x80);
    struct Case {
        const char* name;
        ByteList tail;           // after one good record
        std::size_t records;     // records kept, the good one included
        const char* stop;        // part of the stop text; empty when read whole
    };
    const Case cases[] = {
        {"data cut short", {0x04, 0x13, 0x39, 0x30}, 1, "ends inside the record at byte 25"},
        {"DIFE chain cut short", {0x84}, 1, "ends inside the record"},
        {"plain-text unit cut short", {0x02, 0xFC, 0x05, 0x41}, 1, "ends inside the record"},
        {"length byte missing", {0x0D, 0x13}, 1, "ends inside the record"},
        {"ten DIFEs are read", {0x84, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x13, 1, 0, 0, 0}, 2, ""},
        {"eleven DIFEs", {0x84, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x13, 1, 0, 0, 0}, 1,
         "more than ten DIFEs"},
        {"eleven VIFEs", {0x04, 0x93, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0x22, 1, 0, 0, 0}, 1,
         "more than ten VIFEs"},
        {"reserved length byte", {0x0D, 0x13, 0xFB, 0x00, 0x00, 0x04, 0x13, 1, 0, 0, 0}, 1, "reserved length byte $FB"},
        {"DIF 3Fh ends the list", {0x3F, 0x04, 0x13, 1, 0, 0, 0}, 1, "ends the record list"},
        {"readout selection", {0x08, 0x13, 0x04, 0x13, 1, 0, 0, 0}, 1, "ends the record list"},
        {"DIF xFh with extension bit is dropped", {0x8F, 0x00, 0x13, 0x04, 0x13, 1, 0, 0, 0}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteList records = good;
        records.insert(records.end(), c.tail.begin(), c.tail.end());
        const Decoded d = decode_records(records);
        EXPECT_EQ(d.meter.List_Var.size(), c.records);
        if (*c.stop)
            EXPECT_NE(d.telegram.incomplete.find(c.stop), std::string::npos) << d.telegram.incomplete;
        else
            EXPECT_EQ(d.telegram.incomplete, "");
        // Asserted before indexing, since a case that lost the good record would otherwise read
        // past the end.
        ASSERT_FALSE(d.meter.List_Var.empty());
        EXPECT_EQ(d.meter.List_Var[0].ValueStr, "12.345");
    }
}

// The first decode creates the meter from the frame header. Later decodes into the same optional
// keep that header and only append records.
TEST(TelegramDecoder, FirstTelegramMakesTheMeterLaterOnesAddRecords) {
    std::optional<TSlave_MBus> meter;
    // The trailing 1Fh marks that more records follow in another telegram.
    const auto first = decode_telegram(telegram({0x04, 0x13, 0x39, 0x30, 0x00, 0x00, 0x1F}), meter);
    ASSERT_TRUE(first.ok());
    EXPECT_FALSE(first->last_telegram);
    ASSERT_TRUE(meter.has_value());
    // These header values come from the telegram helper's fixed header.
    EXPECT_EQ(meter->Primary_Addresss, 5);
    EXPECT_EQ(meter->Secondary_Addresss, "12345678");
    EXPECT_EQ(meter->Manufacture, 0x2C2D);
    EXPECT_EQ(meter->Version, 1);
    EXPECT_EQ(meter->Medium, 7);
    EXPECT_EQ(meter->descmedium, "Water");
    EXPECT_EQ(meter->Status, 0);

    // A later telegram with another header only adds its records.
    ByteList later = telegram({0x01, 0x78, 0x07, 0x0F, 0xAB});
    // Overwrites one header byte, then raises the checksum byte, which is second to last as the
    // bad-checksum case shows, so the changed frame still decodes. The primary address below must
    // nevertheless stay 5.
    later[5] = 0x09;
    later[later.size() - 2] = static_cast<std::uint8_t>(later[later.size() - 2] + 4);
    const auto second = decode_telegram(later, meter);
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(second->last_telegram);
    // The bytes after 0Fh come back as manufacturer data rather than as records. With no 1Fh, the
    // telegram counts as the last.
    EXPECT_TRUE(second->manufacturer_data);
    EXPECT_EQ(second->manufacturer_bytes, ByteList{0xAB});
    EXPECT_EQ(meter->Primary_Addresss, 5);
    ASSERT_EQ(meter->List_Var.size(), 2u);
    EXPECT_EQ(meter->List_Var[1].ValueStr, "7");
}

// Frames that must be refused outright. The meter must stay unset, so no partial header is kept.
TEST(TelegramDecoder, RefusesWhatIsNotAVariableDataResponse) {
    struct Case {
        const char* name;
        ByteList frame;
        const char* message;
    };
    // Flipping the lowest bit of the second-to-last byte breaks the checksum.
    ByteList bad_checksum = telegram({0x01, 0x78, 0x07});
    bad_checksum[bad_checksum.size() - 2] ^= 0x01;
    // The second argument of telegram() sets the CI byte: 73h is reported as the fixed data
    // structure, and 70h as an application error.
    const Case cases[] = {
        {"fixed data structure", telegram({0x01, 0x78, 0x07}, 0x73), "CI 73h is not a variable data response"},
        {"application error report", telegram({0x01, 0x78, 0x07}, 0x70), "application error"},
        {"bad checksum", bad_checksum, "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TSlave_MBus> meter;
        const auto decoded = decode_telegram(c.frame, meter);
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.failure().message.find(c.message), std::string::npos) << decoded.failure().message;
        EXPECT_FALSE(meter.has_value());
    }
}

TEST(HeaderTexts, LettersMediumAndIdentification) {
    EXPECT_EQ(manufacturer_letters(0x2C2D), "KAM");
    EXPECT_EQ(manufacturer_letters(0x0000), "???");
    EXPECT_EQ(manufacturer_letters(0x7FFF), "???");  // group 31 is past "Z"
    EXPECT_EQ(medium_text(0x16), "Cold Water");
    EXPECT_EQ(medium_text(0x10), "Other");
    // Secondary addresses print as hex digit pairs with leading zero pairs dropped, so 1 gives
    // "01".
    EXPECT_EQ(secondary_address_text(0x00000001), "01");
    EXPECT_EQ(secondary_address_text(0x00120034), "120034");
}

}  // namespace
}  // namespace braidor::mbus

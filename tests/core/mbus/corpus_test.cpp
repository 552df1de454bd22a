// Real and hand-made meter telegrams from the shared corpus, each with the
// output of another decoder. Its texts differ from ours, so the comparison
// covers what both decoders must agree on: which telegrams decode, the
// number of records (the other decoder lists manufacturer data as one more
// record), storage numbers, tariffs, subunits and the scaled values of
// records with standard units.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "mbus/decoder.h"
#include "mbus/frame.h"
#include "support/test_support.h"

namespace braidor::mbus {
namespace {
namespace fs = std::filesystem;

// Returns an empty path when the shared folder is unknown or has no mbus-corpus folder inside;
// both tests then skip.
fs::path corpus_dir() {
    const fs::path shared = braidor::test::shared_dir();
    if (shared.empty() || !fs::is_directory(shared / "mbus-corpus")) return {};
    return shared / "mbus-corpus";
}

// Lists the .hex files of one folder, not of its subfolders. They are sorted so that traces and
// counts do not depend on directory order.
std::vector<fs::path> hex_files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".hex") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Records a failure for a file that does not parse as hex and returns an empty frame.
std::vector<std::uint8_t> frame_of(const fs::path& hex_file) {
    const auto bytes = parse_hex_bytes(braidor::test::read_file(hex_file));
    EXPECT_TRUE(bytes.ok()) << hex_file;
    return bytes.ok() ? *bytes : std::vector<std::uint8_t>{};
}

// One record of the other decoder's output; fields missing from the XML keep 0 or an empty string.
struct ExpectedRecord {
    std::uint64_t storage = 0;
    std::uint32_t tariff = 0;
    std::uint32_t device = 0;
    std::string unit;
    std::string value;
};

struct Expected {
    std::string id;
    std::string manufacturer;
    int version = 0;
    std::vector<ExpectedRecord> records;
};

// Reads the other decoder's normalised XML: the slave's id, manufacturer and version, then every
// DataRecord in file order. The test pairs these with our records by index.
Expected read_expected(const fs::path& xml_file) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(xml_file.c_str(), pugi::parse_default, pugi::encoding_utf8)) << xml_file;
    const pugi::xml_node root = document.child("MBusData");
    const pugi::xml_node slave = root.child("SlaveInformation");
    Expected expected;
    expected.id = slave.child_value("Id");
    expected.manufacturer = slave.child_value("Manufacturer");
    expected.version = slave.child("Version").text().as_int();
    for (const pugi::xml_node record : root.children("DataRecord")) {
        ExpectedRecord r;
        r.storage = record.child("StorageNumber").text().as_ullong();
        r.tariff = record.child("Tariff").text().as_uint();
        r.device = record.child("Device").text().as_uint();
        r.unit = record.child_value("Unit");
        r.value = record.child_value("Value");
        expected.records.push_back(r);
    }
    return expected;
}

// The unit the other decoder normalises a description of ours to; empty
// for descriptions whose values are not comparable.
std::string standard_unit(const std::string& description) {
    // Only these exact descriptions are compared. Any other base, such as a scaled unit like
    // Energy MWh, gives no unit, and that record's value is skipped.
    struct Unit {
        const char* description;
        const char* unit;
    };
    static constexpr Unit kUnits[] = {
        {"Energy Wh", "Wh"},
        {"Energy J", "J"},
        {"Volume m3", "m^3"},
        {"Mass kg", "kg"},
        {"Power W", "W"},
        {"Power J/h", "J/h"},
        {"Volume Flow m3/h", "m^3/h"},
        {"Volume Flow ext. m3/min", "m^3/min"},
        {"Volume Flow ext. m3/s", "m^3/s"},
        {"Mass Flow kg/h", "kg/h"},
        {"Flow Temperature \u00B0C", "\u00B0C"},
        {"Return Temperature \u00B0C", "\u00B0C"},
        {"External Temperature \u00B0C", "\u00B0C"},
        {"Temperature Difference K", "K"},
        {"Pressure bar", "bar"},
        {"Electric Units Volts", "V"},
        {"Electric Units A", "A"},
    };
    // Everything before the first " - " counts, so "Volume m3 - Per Hour" maps to "m^3". A
    // description without " - " is taken whole, because substr then reads to the end.
    const std::string base = description.substr(0, description.find(" - "));
    for (const Unit& unit : kUnits)
        if (base == unit.description) return unit.unit;
    return {};
}

// Every .hex frame under test-frames must pass the long-frame check. CI 73h frames must be
// refused; all others are decoded in full and compared field by field with the .norm.xml beside
// them.
TEST(MeterCorpus, GoodTelegramsDecodeLikeTheOtherDecoder) {
    const fs::path corpus = corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "the shared M-Bus corpus is not beside the checkout";

    // Counters for the summary printed at the end; decoded_count also catches a corpus that has
    // lost most of its frames.
    int decoded_count = 0, fixed_structure = 0, records = 0, values_compared = 0;
    for (const fs::path& hex : hex_files(corpus / "test-frames")) {
        SCOPED_TRACE(hex.filename().string());
        const auto frame = frame_of(hex);
        ASSERT_TRUE(check_long_frame(frame).ok()) << check_long_frame(frame).message();
        std::optional<TSlave_MBus> meter;
        const auto decoded = decode_telegram(frame, meter);
        // Tested before the decode result, since a refusal is the expected outcome for these
        // frames.
        if (frame[kOffsetCi] == 0x73) {
            // The fixed data structure is refused, with a message that says so.
            ASSERT_FALSE(decoded.ok());
            EXPECT_NE(decoded.failure().message.find("CI 73h"), std::string::npos);
            ++fixed_structure;
            continue;
        }
        ASSERT_TRUE(decoded.ok()) << decoded.failure().message;
        if (hex.filename() == "example_binary16_lvar.hex") {
            // Its length byte F0h follows a later edition of the standard
            // (16 bytes of binary data); here F0h..FAh announce LVAR - F0h
            // bytes of floating point, so the telegram is read in part.
            EXPECT_NE(decoded->incomplete, "");
            continue;
        }
        EXPECT_EQ(decoded->incomplete, "");
        ++decoded_count;

        // The expected output shares the file's stem, with .norm.xml in place of .hex.
        fs::path xml = hex;
        xml.replace_extension(".norm.xml");
        const Expected expected = read_expected(xml);
        // Compared as numbers, so leading zeros in either text do not matter.
        EXPECT_EQ(std::stoull(meter->Secondary_Addresss), std::stoull(expected.id));
        // The other decoder shows a code without letters as "@@@", this one as "???".
        if (expected.manufacturer != "@@@") EXPECT_EQ(meter->descManufacture, expected.manufacturer);
        EXPECT_EQ(meter->Version, expected.version);

        const std::vector<TVariable_MBus>& ours = meter->List_Var;
        // The other decoder lists manufacturer data as one extra record, so one is added on our
        // side when the telegram carried it. Records are then paired by index.
        ASSERT_EQ(ours.size() + (decoded->manufacturer_data ? 1 : 0), expected.records.size());
        records += static_cast<int>(ours.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i) + ": " + ours[i].Desc_Type_Data);
            const ExpectedRecord& theirs = expected.records[i];
            EXPECT_EQ(ours[i].storage_number, theirs.storage);
            EXPECT_EQ(ours[i].tarif, theirs.tariff);
            EXPECT_EQ(ours[i].device, theirs.device);
            const std::string unit = standard_unit(ours[i].Desc_Type_Data);
            // Only records with a listed unit and a numeric value have their values compared.
            // Storage, tariff and device are checked above for every record.
            if (unit.empty() || !ours[i].numeric_value) continue;
            EXPECT_EQ(unit, theirs.unit);
            const double value = std::stod(theirs.value);
            // The tolerance is the larger of 1e-6 and a relative 1e-9. For 12345678000 it is about
            // 12.3; for 0.5 it stays at 1e-6.
            EXPECT_NEAR(*ours[i].numeric_value, value, std::max(1e-6, std::abs(value) * 1e-9));
            ++values_compared;
        }
    }
    // More than 70 fully decoded telegrams are required.
    EXPECT_GT(decoded_count, 70);
    std::cout << "[ corpus   ] " << decoded_count << " telegrams decoded with " << records << " records, "
              << values_compared << " values compared; " << fixed_structure
              << " fixed-structure telegrams refused\n";
}

// Each broken or unsupported frame must either be refused with a message, or be read in part with
// an incomplete note and a known number of records.
TEST(MeterCorpus, BrokenAndUnsupportedFramesAreRefusedOrReadInPart) {
    const fs::path corpus = corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "the shared M-Bus corpus is not beside the checkout";

    // records holds either kRefused or, for frames read in part, the count of records kept.
    constexpr int kRefused = -1;  // else: the number of records kept
    struct Case {
        const char* file;
        int records;
    };
    const Case cases[] = {
        {"error-frames/application_busy", kRefused},
        {"error-frames/buffer_too_long", kRefused},
        {"error-frames/error", kRefused},
        {"error-frames/premature_end_of_data1", 2},
        {"error-frames/premature_end_of_data2", 2},
        {"error-frames/premature_end_of_dif1", 2},
        {"error-frames/premature_end_of_dif2", 2},
        {"error-frames/premature_end_of_record", kRefused},
        {"error-frames/premature_end_of_var_vif1", 3},
        {"error-frames/premature_end_of_vif1", 2},
        {"error-frames/too_long_var_vif", 3},
        {"error-frames/too_many_dife", 2},
        {"error-frames/too_many_difes", kRefused},
        {"error-frames/too_many_readouts", kRefused},
        {"error-frames/too_many_records", kRefused},
        {"error-frames/too_many_vife", 2},
        {"error-frames/too_many_vifes", kRefused},
        {"error-frames/too_short_header", kRefused},
        {"error-frames/unimplemented_ci", kRefused},
        {"error-frames/unspecified_error", kRefused},
        {"unsupported-frames/invalid_length", kRefused},
        {"unsupported-frames/invalid_length2", kRefused},
        {"unsupported-frames/manual_frame1", kRefused},
        {"unsupported-frames/manual_frame4", kRefused},
        {"unsupported-frames/manual_frame5", kRefused},
        {"unsupported-frames/manual_frame6", kRefused},
    };
    // Counts the table cases found on disk, for the completeness check after the loop.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path hex = corpus / (std::string(c.file) + ".hex");
        ASSERT_TRUE(fs::exists(hex));
        ++seen;
        const auto bytes = parse_hex_bytes(braidor::test::read_file(hex));
        // A file whose hex text does not parse counts as refused, so it must be listed as
        // kRefused.
        if (!bytes.ok()) {
            EXPECT_EQ(c.records, kRefused);
            continue;
        }
        std::optional<TSlave_MBus> meter;
        const auto decoded = decode_telegram(*bytes, meter);
        if (c.records == kRefused) {
            ASSERT_FALSE(decoded.ok());
            EXPECT_FALSE(decoded.failure().message.empty());
        } else {
            ASSERT_TRUE(decoded.ok()) << decoded.failure().message;
            // A frame read in part must state why reading stopped.
            EXPECT_NE(decoded->incomplete, "");
            EXPECT_EQ(meter->List_Var.size(), static_cast<std::size_t>(c.records));
        }
    }
    // Every broken frame of the corpus is in the table, except one whole
    // telegram without expected output, checked below.
    EXPECT_EQ(seen + 1, hex_files(corpus / "error-frames").size() + hex_files(corpus / "unsupported-frames").size());

    std::optional<TSlave_MBus> meter;
    // A whole telegram with no expected output: it decodes, reports that more telegrams follow,
    // and holds no records.
    const auto decoded = decode_telegram(frame_of(corpus / "unsupported-frames/svm_f22_telegram2.hex"), meter);
    ASSERT_TRUE(decoded.ok());
    EXPECT_FALSE(decoded->last_telegram);  // it opens with DIF 1Fh
    EXPECT_TRUE(meter->List_Var.empty());
}

}  // namespace
}  // namespace braidor::mbus

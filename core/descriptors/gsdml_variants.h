#pragma once
// What each PROFINET variant puts into its GSDML file: identity values, the
// structural options of the shared template, the texts that name the field
// side, and where the module's byte counts and the station name come from.
// One row per product code; one writer (gsdml_writer.h) reads them.

#include <span>
#include <string_view>

namespace braidor::descriptors {

inline constexpr std::string_view kGsdmlVendorName = "Quorvane";
inline constexpr std::string_view kGsdmlVendorId = "0x0E5D";

// The structural options of the template; the reference is product code 9.
struct GsdmlStructure {
    bool iso_8859_1_declared = false;  // else the declaration says UTF-8
    bool byte_order_mark = false;
    int first_subslot = 0;             // subslot number of IDT_SUBSLOT_1
    bool two_application_relations = false;
    std::string_view module_ident = "0x00000001";  // of IDM_1 (and IDM_2)
    bool module_group_a = false;       // AllowedInSlots, short reduction ratios, IDT_Input/IDT_Output
    bool profibus_io_config = false;   // IOConfigData 250/250 without MaxDataLength
    bool second_module = false;        // lengths above 1024 go to a second module
};

// One text that the variants may replace; kDerived texts are built from the
// variant's word W as prefix + W + suffix.
enum class GsdmlText {
    InfoM1,
    NameFap,
    InfoFap,
    NameMPb1,
    InfoMPb1,
    NameSPb1,
    InfoSPb1,
    PbInput,
    PbInputBit0,
};

struct GsdmlTextOverride {
    GsdmlText text;
    std::string_view value;
};

// Where the module's input and output lengths come from.
enum class LengthRule {
    keys,          // two parameter keys, a default for both
    m_bus,         // input from a key (0 becomes 1), output always 4
    dmx,           // DMX_TYPE "0" (IN) or otherwise (OUT)
    j1939_tables,  // sums of the frame tables
    nmea_tables,
};

struct GsdmlVariant {
    int product_code = -1;
    std::string_view device_id;
    std::string_view product_family;
    std::string_view order_number;
    const GsdmlStructure* structure = nullptr;
    std::string_view name_dap;  // IDT_NAME_DAP1
    std::string_view info_dap;  // IDT_INFO_DAP1
    std::string_view word;      // W
    std::span<const GsdmlTextOverride> overrides;
    LengthRule lengths = LengthRule::keys;
    const char* input_key = nullptr;
    const char* output_key = nullptr;
    int default_length = 0;
    // Fallback of a blank or absent PROFINET_NAME_STA; empty: the station
    // name is always "SERIAL".
    std::string_view station_fallback;
};

// The row of a product code, or nullptr for a variant without a GSDML file.
const GsdmlVariant* gsdml_variant(int product_code);
std::span<const GsdmlVariant> gsdml_variants();

}  // namespace braidor::descriptors

/*
 * Renders the shared GSD template as one string. gsd_document first cuts the byte counts into
 * modules with gsd_modules; then the write_ helpers append their sections in a fixed order to one
 * Lines buffer, which ends every line with CR LF. The module count feeds Max_Module, and the
 * modules themselves feed the module and slot lists. Only the banner, the identity keywords, the
 * length keywords and the module lists depend on the variant or the counts; parameter texts, baud
 * rates, diagnostics and user parameter data come from constant tables.
 */
#include "descriptors/gsd_writer.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace braidor::descriptors {
namespace {

constexpr int kBannerWidth = 85;

// The maker's address block of the banner.
constexpr std::string_view kVendorLines[] = {
    "Quorvane S.r.l.",
    "Via delle Officine, 14",
    "20900 Monza",
    "MB - Italy",
    "Tel. +39 039 000 0100",
    "Fax  +39 039 000 0101",
    "E-mail: info@quorvane.com",
};

struct PrmTextEntry {
    int value;
    std::string_view text;
};
struct PrmTextList {
    int number;
    bool spaced;  // "PrmText  = n" and "Text(v)  = " instead of "PrmText=n" and "Text(v)="
    std::initializer_list<PrmTextEntry> entries;
};
// Each list's number is the target of a Prm_Text_Ref in kExtUserPrmData: list 1 serves the two
// alarm bits, list 2 the counter mode and list 3 the timebase.
const PrmTextList kPrmTexts[] = {
    {1, false, {{0, "disable"}, {1, "enable"}}},
    {2, true, {{0, "clock up"}, {1, "clock down"}}},
    {3, true, {{1, "10"}, {2, "20"}, {3, "30"}, {4, "40"}, {5, "50"}}},
};

struct ExtUserPrmData {
    int number;
    std::string_view name;
    std::string_view type;  // data type, default and range
    int text_ref;           // 0: no Prm_Text_Ref
};
// type is written as its own line under the ExtUserPrmData header.
constexpr ExtUserPrmData kExtUserPrmData[] = {
    {1, "[SlotNumber]", "Unsigned8 0 0-32", 0},
    {2, "Diagnostic Alarm", "Bit(0) 0 0-1", 1},
    {3, "Process Alarm", "Bit(1) 0 0-1", 1},
    {4, "Counter mode", "Unsigned8 0 0-1", 2},
    {5, "Counter timebase (ms)", "Unsigned8 1 1-5", 3},
    {6, "Counter high-limit", "Unsigned16 65535 0-65535", 0},
    {7, "Counter low-limit", "Unsigned16 0 0-65535", 0},
};

struct BaudRate {
    std::string_view name;
    int max_tsdr;
};
// Each name is used twice, in "<name>_supp = 1" and in "MaxTsdr_<name>=", so every rate marked
// supported also gets its MaxTsdr line.
constexpr BaudRate kBaudRates[] = {
    {"9.6", 15}, {"19.2", 15}, {"45.45", 15}, {"93.75", 15}, {"187.5", 15},
    {"500", 15}, {"1.5M", 20}, {"3M", 35},    {"6M", 50},    {"12M", 95},
};

constexpr std::string_view kSlotDiagnostics[] = {"Module error", "Wrong module", "No module"};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string hex_byte(std::int64_t value) {
    char text[8];
    // Only the low byte is printed, always as two upper-case hex digits: 63 gives "0x3F".
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

// Collects the output text; line appends CR LF after each piece, and take hands the buffer over
// once the document is complete.
class Lines {
public:
    void line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }
    void empty(int count = 1) {
        for (int i = 0; i < count; ++i) line({});
    }
    // Three comment lines of one width around a title.
    void separator(std::string_view title, int width) {
        // rule is exactly width characters; the middle is padded with '=' to the same width unless
        // the title makes it longer. "User-Prm-Data" at width 79 gives a 20-character start plus
        // 59 '='.
        const std::string rule = ";" + std::string(width - 1, '=');
        std::string middle = ";==== " + std::string(title) + " ";
        if (static_cast<int>(middle.size()) < width) middle.append(width - middle.size(), '=');
        line(rule);
        line(middle);
        line(rule);
    }
    // A banner line between ";*" and a closing "*" in the last column.
    void framed(std::string_view text = {}) {
        std::string inner = text.empty() ? std::string() : " " + std::string(text);
        // 85 minus ";*" and the closing "*" leaves 82 columns; longer text is cut, so the "*"
        // always stays in column 85.
        const std::size_t room = kBannerWidth - 3;
        if (inner.size() > room) inner.resize(room);
        inner.append(room - inner.size(), ' ');
        line(";*" + inner + "*");
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

void write_banner(Lines& out, const GsdVariant& variant) {
    const std::string title = " " + std::string(variant.description) + " ";
    // The stars pad the title line to 85 characters, split as evenly as possible with any extra
    // star on the right: a 41-character title leaves 43 stars, 21 on the left and 22 on the right.
    // A title of 84 or more characters gets no stars.
    const int stars = kBannerWidth - 1 - static_cast<int>(title.size());
    const int left = stars > 0 ? stars / 2 : 0;
    const int right = stars > 0 ? stars - left : 0;
    // 3 + 80 + 2 gives 85 columns, the same width as the framed lines.
    const std::string rule = ";* " + std::string(80, '=') + " *";
    out.line(";" + std::string(left, '*') + title + std::string(right, '*'));
    out.line(rule);
    out.framed();
    for (std::string_view vendor_line : kVendorLines) out.framed(vendor_line);
    out.framed();
    out.line(rule);
    out.framed();
    out.framed("Function: " + std::string(variant.description));
    out.framed();
    out.framed();
    out.framed("Order Number : " + std::string(variant.order_number));
    out.framed();
    out.framed();
    out.line(";" + std::string(kBannerWidth - 1, '*'));
}

void write_prm_texts(Lines& out) {
    out.separator("Prm-Text-Def-List", 85);
    out.empty();
    for (const PrmTextList& list : kPrmTexts) {
        // spaced changes only the whitespace around "=", not the content.
        out.line((list.spaced ? "PrmText  = " : "PrmText=") + std::to_string(list.number));
        for (const PrmTextEntry& entry : list.entries)
            out.line("Text(" + std::to_string(entry.value) + (list.spaced ? ")  = " : ")=") + quoted(entry.text));
        out.line("EndPrmText");
        out.empty();
    }
    out.empty();
}

void write_ext_user_prm_data(Lines& out) {
    out.separator("Ext-User-Prm-Data-Def-List", 86);
    out.empty();
    for (const ExtUserPrmData& data : kExtUserPrmData) {
        out.line("ExtUserPrmData=" + std::to_string(data.number) + " " + quoted(data.name));
        out.line(data.type);
        // A zero text_ref leaves the line out, so only entries that have texts refer to a PrmText
        // list.
        if (data.text_ref != 0) out.line("Prm_Text_Ref=" + std::to_string(data.text_ref));
        out.line("EndExtUserPrmData");
        out.empty();
    }
    out.empty();
}

void write_general_keywords(Lines& out, const GsdVariant& variant) {
    out.separator("General DP Keywords", 86);
    out.empty();
    out.line("GSD_Revision = 5");
    out.line("Vendor_Name = " + quoted(kGsdVendorName));
    out.line("Model_Name = " + quoted(variant.model));
    out.line("Revision = " + quoted("1.00"));
    out.line("Ident_Number = " + std::string(variant.ident_number));
    out.line("Protocol_Ident = 0");
    out.line("Station_Type = 0");
    out.line("FMS_supp = 0");
    out.line("Hardware_Release = " + quoted("V1.00"));
    out.line("Software_Release = " + quoted("V1.00"));
    out.line("Redundancy = 0");
    out.line("Repeater_Ctrl_Sig = 2");
    out.line("24V_Pins = 0");
    out.empty(2);
}

void write_baud_rates(Lines& out) {
    out.separator("Supported baudrates", 79);
    out.empty();
    for (const BaudRate& rate : kBaudRates) out.line(std::string(rate.name) + "_supp = 1");
    out.empty();
    for (const BaudRate& rate : kBaudRates)
        out.line("MaxTsdr_" + std::string(rate.name) + "=" + std::to_string(rate.max_tsdr));
    out.empty(2);
}

void write_slave_values(Lines& out, const GsdVariant& variant, const GsdValues& values, std::size_t modules) {
    out.separator("Slave specific values", 79);
    out.empty();
    out.line("OrderNumber=" + quoted(variant.model));
    out.line("Slave_Family = 9@" + std::string(kGsdVendorName) + "@" + std::string(variant.model));
    out.line("Implementation_Type = " + quoted("VPC3+"));
    out.line("Info_Text=" + quoted(std::string(kGsdVendorName) + ": " + std::string(variant.description)));
    out.line("Bitmap_Device = " + quoted("DPV0_1N"));
    out.line("Bitmap_SF=" + quoted("DPV0_1S"));
    out.empty();
    for (std::string_view flag : {"Freeze_Mode_supp=1", "Sync_Mode_supp=1", "Fail_Safe=1", "Auto_Baud_supp=1",
                                  "Set_Slave_Add_supp=0"})
        out.line(flag);
    out.empty();
    out.line("Min_Slave_Intervall=6");
    out.empty();
    out.line("Modular_Station=1");
    // gsd_modules gives at most 4 modules per direction for 244 bytes, so at most 8.
    out.line("Max_Module=" + std::to_string(modules));
    out.line("Modul_Offset=1");
    out.line("Max_Input_Len=" + std::to_string(values.input));
    out.line("Max_Output_Len=" + std::to_string(values.output));
    // The sum of both directions, up to 488.
    out.line("Max_Data_Len=" + std::to_string(values.input + values.output));
    out.line("Max_Diag_Data_Len=15");
    out.empty();
    out.line("WD_Base_1ms_supp = 1");
    out.line("Publisher_supp = 1");
    out.empty();
}

void write_user_prm_data(Lines& out) {
    out.separator("User-Prm-Data", 79);
    out.empty();
    out.line("Max_User_Prm_Data_Len = 12");
    out.line("Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00");
    out.empty();
}

void write_module_status(Lines& out) {
    out.separator("Modulstatus", 79);
    out.empty();
    for (int slot = 1; slot <= 2; ++slot) {
        // Slot 1 uses diagnostic bits 24-25 and slot 2 bits 26-27; both slots are written whatever
        // the module count.
        const int first_bit = 22 + 2 * slot;
        out.line("Unit_Diag_Area = " + std::to_string(first_bit) + " - " + std::to_string(first_bit + 1));
        int value = 1;
        // Values count from 1 in the order of kSlotDiagnostics.
        for (std::string_view text : kSlotDiagnostics)
            out.line("Value(" + std::to_string(value++) + ")= " +
                     quoted("Slot " + std::to_string(slot) + ": " + std::string(text)));
        out.line("Unit_Diag_Area_End");
    }
    out.empty(2);
}

void write_modules(Lines& out, const std::vector<GsdModule>& modules) {
    out.separator("Module-Definition-List", 79);
    out.empty();
    for (const GsdModule& module : modules) {
        const std::string k = std::to_string(module.number);
        const std::string name = std::string(module.input ? "DI" : "DO") + "  (PORT" + k + ")    ";
        // The configuration bytes are a direction byte (0x42 for input, 0x82 for output), the
        // length minus one, 0x00 and the module number: a 64-byte input module 1 gives
        // 0x42,0x3F,0x00,0x01.
        out.line("Module=" + quoted(name) + " " + (module.input ? "0x42" : "0x82") + "," +
                 hex_byte(module.length - 1) + ",0x00," + hex_byte(module.number));
        // The line after the Module header is the module's number.
        out.line(k);
        out.line("EndModule");
    }
    out.empty(3);
    out.line("SlotDefinition");
    for (const GsdModule& module : modules) {
        const std::string k = std::to_string(module.number);
        // Slot k is given module number k twice, which ties each slot to the module of the same
        // number.
        out.line("Slot(" + k + ") = " + quoted("Slot " + k) + " " + k + " " + k);
    }
    out.line("EndSlotDefinition");
    out.empty(4);
}

}  // namespace

// Inputs are cut first, then outputs, numbered on from the inputs: input 130 and output 70 give
// input modules of 64, 64 and 2 numbered 1 to 3, then output modules of 64 and 6 numbered 4 and 5.
// A count of 0 adds no module for that direction.
std::vector<GsdModule> gsd_modules(const GsdValues& values) {
    std::vector<GsdModule> modules;
    for (const auto& [bytes, input] : {std::pair{values.input, true}, std::pair{values.output, false}})
        for (std::int64_t done = 0; done < bytes; done += kGsdModuleBytes)
            modules.push_back({static_cast<int>(modules.size()) + 1, input,
                               bytes - done < kGsdModuleBytes ? bytes - done : kGsdModuleBytes});
    return modules;
}

std::string gsd_document(const GsdVariant& variant, const GsdValues& values) {
    const std::vector<GsdModule> modules = gsd_modules(values);
    Lines out;
    out.line(";");
    write_banner(out, variant);
    out.empty(2);
    // Every line before this one starts with ';', so "#Profibus_DP" is the first statement, as
    // read_gsd_text requires.
    out.line("#Profibus_DP");
    out.empty(2);
    write_prm_texts(out);
    write_ext_user_prm_data(out);
    write_general_keywords(out, variant);
    write_baud_rates(out);
    write_slave_values(out, variant, values, modules.size());
    write_user_prm_data(out);
    write_module_status(out);
    write_modules(out, modules);
    return out.take();
}

}  // namespace braidor::descriptors

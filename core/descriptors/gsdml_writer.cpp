/*
 * Renders one variant and its values as the text of a GSDML file. gsdml_document first splits the
 * lengths into one or two modules and checks them against the device limits, so nothing is
 * rendered for refused lengths. It then writes the declaration, header, device access point,
 * modules, value and category lists and external texts through one Lines buffer. Last, it prepends
 * the byte order mark when the structure asks for it. Every TextId written into an element has its
 * text defined by write_texts, so the conditions that add elements and those that add texts must
 * change together.
 */
#include "descriptors/gsdml_writer.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "descriptors/xml_text.h"

namespace braidor::descriptors {
namespace {

// The schemaLocation attribute is this namespace, one space, then kSchemaFile.
constexpr std::string_view kNamespace = "http://www.profibus.com/GSDML/2003/11/DeviceProfile";
constexpr std::string_view kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view kSchemaFile = "..\\xsd\\GSDML-DeviceProfile-v2.31.xsd";
// Inserted in front of the declaration only after rendering, so it never shifts any indentation.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The texts built from the word W: prefix + W + suffix, unless overridden.
struct WordText {
    // The text this row builds; write_texts looks rows up by this value.
    GsdmlText text;
    // The TextId written into ExternalTextList.
    std::string_view id;
    std::string_view prefix;
    std::string_view suffix;
};
// Row order does not decide output order, because write_texts asks for each text by its enum
// value. With the word "DEVICENET" and no overrides, InfoM1 becomes "device DEVICENET" and
// NameMPb1 becomes "DEVICENET ".
constexpr WordText kWordTexts[] = {
    {GsdmlText::InfoM1, "IDT_INFO_M1", "device ", ""},
    {GsdmlText::NameFap, "IDT_NAME_FAP", "FAP for ", ""},
    {GsdmlText::InfoFap, "IDT_INFO_FAP", "Description of FAP for ", ""},
    {GsdmlText::NameMPb1, "IDT_NAME_M_PB1", "", " "},
    {GsdmlText::InfoMPb1, "IDT_INFO_M_PB1", "Description of ", ""},
    {GsdmlText::NameSPb1, "IDT_NAME_S_PB1", "Module of a ", ""},
    {GsdmlText::InfoSPb1, "IDT_INFO_S_PB1", "Description of module of a ", ""},
    {GsdmlText::PbInput, "IDT_PB_Input", "Digital input ", ""},
    {GsdmlText::PbInputBit0, "IDT_PB_InputBit0", "Digital input bit ", ""},
};

using Attribute = std::pair<std::string_view, std::string>;
using Attributes = std::initializer_list<Attribute>;

// The lines of the document with their nesting; every value passes through
// the escaping of the document's declared encoding.
class Lines {
public:
    // The character set is fixed for the whole document and is applied to every text and attribute
    // value.
    explicit Lines(XmlCharacters characters) : characters_(characters) {}

    // Each level indents two spaces and every line ends in CRLF, so a line at depth 3 starts with
    // six spaces.
    void line(std::string_view text) {
        out_.append(2 * depth_, ' ');
        out_ += text;
        out_ += "\r\n";
    }
    // A blank line carries no indentation.
    void blank() { out_ += "\r\n"; }
    // Writes at the current depth and nests the following lines one level deeper. Each open needs
    // a matching close, since only these two change depth_.
    void open(std::string_view name, Attributes attributes = {}) {
        line(tag(name, attributes, ">"));
        ++depth_;
    }
    void close(std::string_view name) {
        // Decrementing first makes the closing tag line up with its opening tag.
        --depth_;
        line("</" + std::string(name) + ">");
    }
    void empty(std::string_view name, Attributes attributes) { line(tag(name, attributes, "/>")); }
    void text(std::string_view name, std::string_view value) {
        // Only the value is escaped; element names are written as given.
        line("<" + std::string(name) + ">" + escape_xml(value, characters_) + "</" + std::string(name) + ">");
    }
    // Comment text is not escaped and gets no added spaces, so callers pass their own padding.
    void comment(std::string_view text) { line("<!--" + std::string(text) + "-->"); }
    // An Input or Output element on one line with its DataItem.
    void data(std::string_view direction, std::int64_t length, std::string_view text_id) {
        // Produces, for example, <Input><DataItem DataType="OctetString" Length="16"
        // TextId="IDT_Input_1"/></Input> on one line.
        line("<" + std::string(direction) + ">" +
             tag("DataItem", {{"DataType", "OctetString"}, {"Length", std::to_string(length)}, {"TextId", std::string(text_id)}},
                 "/>") +
             "</" + std::string(direction) + ">");
    }
    // Moves the buffer out and leaves it unspecified, so call it once, after the last close.
    std::string take() { return std::move(out_); }

private:
    // Attributes appear in list order, with escaped values and unescaped names; tag("Const",
    // {{"ByteOffset", "0"}}, "/>") gives <Const ByteOffset="0"/>.
    std::string tag(std::string_view name, Attributes attributes, std::string_view end) const {
        std::string text = "<" + std::string(name);
        for (const auto& [key, value] : attributes) {
            text += ' ';
            text += key;
            text += "=\"";
            text += escape_xml(value, characters_);
            text += '"';
        }
        return text + std::string(end);
    }

    XmlCharacters characters_;
    std::string out_;
    int depth_ = 0;
};

// The first override for the same text wins. Otherwise the prefix, word and suffix are joined:
// "FAP for " and the word "CAN" give "FAP for CAN".
std::string word_text(const GsdmlVariant& variant, const WordText& row) {
    for (const GsdmlTextOverride& o : variant.overrides)
        if (o.text == row.text) return std::string(o.value);
    return std::string(row.prefix) + std::string(variant.word) + std::string(row.suffix);
}

// One module's data lengths.
struct ModuleData {
    std::int64_t input = 0;
    std::int64_t output = 0;
};

// second says whether IDM_2 is written; second_data is used only then.
struct Layout {
    ModuleData first;
    bool second = false;
    ModuleData second_data;
};

// Without second_module, both lengths stay whole in the first module. Otherwise a split happens
// only when either length exceeds kGsdmlModuleBytes (N). For example, input N+10 and output 5 give
// a first module {N, 5} and a second {10, 0}, whose zero output is later skipped.
Layout module_layout(const GsdmlVariant& variant, const GsdmlValues& values) {
    Layout layout{{values.input_length, values.output_length}};
    if (!variant.structure->second_module) return layout;
    layout.second = values.input_length > kGsdmlModuleBytes || values.output_length > kGsdmlModuleBytes;
    if (!layout.second) return layout;
    layout.first = {std::min<std::int64_t>(values.input_length, kGsdmlModuleBytes),
                    std::min<std::int64_t>(values.output_length, kGsdmlModuleBytes)};
    layout.second_data = {std::max<std::int64_t>(values.input_length - kGsdmlModuleBytes, 0),
                          std::max<std::int64_t>(values.output_length - kGsdmlModuleBytes, 0)};
    return layout;
}

// A fixed profile header, the same for every variant.
void write_header(Lines& out) {
    out.open("ProfileHeader");
    out.text("ProfileIdentification", "PROFINET Device Profile");
    out.text("ProfileRevision", "1.00");
    out.text("ProfileName", "Device Profile for PROFINET Devices");
    out.text("ProfileSource", "PROFIBUS Nutzerorganisation e. V. (PNO)");
    out.text("ProfileClassID", "Device");
    out.open("ISO15745Reference");
    out.text("ISO15745Part", "4");
    out.text("ISO15745Edition", "1");
    out.text("ProfileTechnology", "GSDML");
    out.close("ISO15745Reference");
    out.close("ProfileHeader");
}

// Writes the device access point. The station name goes into both ImplementationType and
// DNS_CompatibleName, escaped like any other value.
void write_access_point(Lines& out, const GsdmlVariant& variant, const GsdmlValues& values, const Layout& layout) {
    const GsdmlStructure& s = *variant.structure;
    const std::string& station = values.station_name;
    out.open("DeviceAccessPointList");
    out.open("DeviceAccessPointItem",
             {{"PNIO_Version", "V2.3"}, {"RequiredSchemaVersion", "V2.25"}, {"ID", "IDD_1"},
              {"PhysicalSlots", "0..4"}, {"ModuleIdentNumber", "0x00000001"}, {"MinDeviceInterval", "64"},
              {"ImplementationType", station}, {"DNS_CompatibleName", station}, {"FixedInSlots", "0"},
              {"ObjectUUID_LocalIndex", "1"}, {"MultipleWriteSupported", "true"},
              {"MaxSupportedRecordSize", "8192"}, {"ParameterizationSpeedupSupported", "true"},
              {"PowerOnToCommReady", "350"}, {"DeviceAccessSupported", "true"},
              {"SharedDeviceSupported", "true"}, {"CheckDeviceID_Allowed", "false"},
              {"NameOfStationNotTransferable", "true"}});
    out.open("ModuleInfo");
    out.empty("Name", {{"TextId", "IDT_NAME_DAP1"}});
    out.empty("InfoText", {{"TextId", "IDT_INFO_DAP1"}});
    out.empty("VendorName", {{"Value", std::string(kGsdmlVendorName)}});
    out.empty("OrderNumber", {{"Value", std::string(variant.order_number)}});
    out.close("ModuleInfo");
    out.open("SubslotList");
    // The first subslot comes from the structure: 0 unless the preset sets 1.
    out.empty("SubslotItem", {{"SubslotNumber", std::to_string(s.first_subslot)}, {"TextId", "IDT_SUBSLOT_1"}});
    out.empty("SubslotItem", {{"SubslotNumber", "32768"}, {"TextId", "IDT_SUBSLOT_Interface"}});
    out.empty("SubslotItem", {{"SubslotNumber", "32769"}, {"TextId", "IDT_SUBSLOT_Port1"}});
    out.empty("SubslotItem", {{"SubslotNumber", "32770"}, {"TextId", "IDT_SUBSLOT_Port2"}});
    out.close("SubslotList");
    // These maxima match gsdml_limits: 250 for the PROFIBUS IO configuration and 1440 otherwise.
    if (s.profibus_io_config)
        out.empty("IOConfigData", {{"MaxInputLength", "250"}, {"MaxOutputLength", "250"}});
    else
        out.empty("IOConfigData", {{"MaxInputLength", "1440"}, {"MaxOutputLength", "1440"}, {"MaxDataLength", "2880"}});
    out.open("UseableModules");
    // Group A allows IDM_1 in slot 1 through AllowedInSlots instead of fixing it there.
    out.empty("ModuleItemRef", {{"ModuleItemTarget", "IDM_1"}, {s.module_group_a ? "AllowedInSlots" : "FixedInSlots", "1"}});
    // Referenced only when the layout split, to match the IDM_2 item that write_modules writes.
    if (layout.second) out.empty("ModuleItemRef", {{"ModuleItemTarget", "IDM_2"}, {"FixedInSlots", "2"}});
    out.close("UseableModules");
    out.open("VirtualSubmoduleList");
    out.open("VirtualSubmoduleItem", {{"ID", "IDS_V1"}, {"SubmoduleIdentNumber", "0x00000000"}});
    out.empty("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
    out.open("ModuleInfo");
    out.empty("Name", {{"TextId", "IDT_NAME_VS1"}});
    out.empty("InfoText", {{"TextId", "IDT_INFO_VS1"}});
    out.close("ModuleInfo");
    out.close("VirtualSubmoduleItem");
    out.close("VirtualSubmoduleList");
    out.open("SystemDefinedSubmoduleList");
    out.open("InterfaceSubmoduleItem",
             {{"ID", "IDS_I"}, {"SubmoduleIdentNumber", "0x00000001"}, {"SubslotNumber", "32768"},
              {"TextId", "IDT_NAME_IS"}, {"SupportedRT_Classes", "RT_CLASS_1"},
              {"SupportedProtocols", "SNMP;LLDP"}, {"SupportedMibs", "MIB2"}});
    // Without two relations, the element carries no NumberOfAR attribute.
    if (s.two_application_relations)
        out.open("ApplicationRelations", {{"NumberOfAR", "2"}});
    else
        out.open("ApplicationRelations");
    // Group A offers reduction ratios up to 32; all other documents go up to 512.
    out.empty("TimingProperties", {{"SendClock", "32"},
                                   {"ReductionRatio", s.module_group_a ? "1 2 4 8 16 32" : "1 2 4 8 16 32 64 128 256 512"}});
    out.close("ApplicationRelations");
    out.close("InterfaceSubmoduleItem");
    // The two port submodules differ only in ID, subslot and text.
    for (const auto& [id, subslot, text] : {std::tuple{"IDS_P1", "32769", "IDT_NAME_PS1"},
                                            std::tuple{"IDS_P2", "32770", "IDT_NAME_PS2"}})
        out.empty("PortSubmoduleItem", {{"ID", id}, {"SubmoduleIdentNumber", "0x00000002"}, {"SubslotNumber", subslot},
                                        {"TextId", text}, {"MaxPortRxDelay", "350"}, {"MaxPortTxDelay", "160"}});
    out.close("SystemDefinedSubmoduleList");
    out.comment(" This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters). ");
    // This is written as a comment, so the document holds no FieldbusIntegrationSlots element.
    out.comment(" FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/");
    out.close("DeviceAccessPointItem");
    out.close("DeviceAccessPointList");
}

// The parameter record of module n ("1" or "2").
void write_record(Lines& out, const GsdmlStructure& s, const std::string& n) {
    const std::string channel = "IDT_NAME_M" + n + "_IDT_REF_channel";
    const std::string base = "IDT_NAME_M" + n + "_Base_Parameters";
    out.open("RecordDataList");
    // Index 128, 2 bytes: a zero constant with a 2-bit reaction setting at bit 0, default 2 and
    // allowed 0..2. These values match the three assignments in write_lists.
    out.open("ParameterRecordDataItem", {{"Index", "128"}, {"Length", "2"}});
    out.empty("Name", {{"TextId", channel}});
    out.empty("Const", {{"ByteOffset", "0"}, {"Data", "0x00,0x00"}});
    out.empty("Ref", {{"TextId", "IDT_REF_reaction_to_cpu_stop"}, {"Visible", "true"}, {"DataType", "BitArea"},
                      {"ByteOffset", "0"}, {"BitOffset", "0"}, {"BitLength", "2"}, {"DefaultValue", "2"},
                      {"AllowedValues", "0..2"}, {"ValueItemTarget", "IDV_reaction_to_cpu_stop"},
                      {"ID", "IDT_REF_reaction_to_cpu_stop"}});
    // Group A documents get an empty line before the menu list; it changes no element.
    if (s.module_group_a) out.blank();
    out.open("MenuList");
    // The channel menu points to the base-parameter menu, which holds the single parameter
    // reference.
    out.open("MenuItem", {{"ID", channel}});
    out.empty("Name", {{"TextId", channel}});
    out.empty("MenuRef", {{"MenuTarget", base}});
    out.close("MenuItem");
    out.open("MenuItem", {{"ID", base}});
    out.empty("Name", {{"TextId", base}});
    out.empty("ParameterRef", {{"ParameterTarget", "IDT_REF_reaction_to_cpu_stop"}});
    out.close("MenuItem");
    out.close("MenuList");
    out.close("ParameterRecordDataItem");
    out.close("RecordDataList");
}

// With skip_empty, a direction whose length is not above 0 is left out. Without it, both
// directions are written even at length 0, so {0, 4} gives Input Length 0 and Output Length 4.
void write_io_data(Lines& out, const ModuleData& data, bool skip_empty, std::string_view input_text,
                   std::string_view output_text) {
    out.open("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
    if (!skip_empty || data.input > 0) out.data("Input", data.input, input_text);
    if (!skip_empty || data.output > 0) out.data("Output", data.output, output_text);
    out.close("IOData");
}

void write_modules(Lines& out, const GsdmlVariant& variant, const Layout& layout) {
    const GsdmlStructure& s = *variant.structure;
    // A single module keeps both directions whatever their length; once the lengths are split,
    // empty directions are dropped from both modules.
    const bool skip_empty = layout.second;
    out.open("ModuleList");
    out.comment(" The \"normal\" module carrying the FAP. ");
    out.open("ModuleItem", {{"ID", "IDM_1"}, {"ModuleIdentNumber", std::string(s.module_ident)}});
    out.open("ModuleInfo");
    out.empty("Name", {{"TextId", "IDT_NAME_M1"}});
    out.empty("InfoText", {{"TextId", "IDT_INFO_M1"}});
    out.empty("OrderNumber", {{"Value", "12345-0040-M"}});
    out.close("ModuleInfo");
    out.open("VirtualSubmoduleList");
    out.open("VirtualSubmoduleItem", {{"ID", "IDM_1"}, {"SubmoduleIdentNumber", "0x00000001"}});
    // These text ids must match write_texts, which defines IDT_Input/IDT_Output only for group A
    // and the _1 ids otherwise.
    if (s.module_group_a)
        write_io_data(out, layout.first, skip_empty, "IDT_Input", "IDT_Output");
    else
        write_io_data(out, layout.first, skip_empty, "IDT_Input_1", "IDT_Output_1");
    write_record(out, s, "1");
    out.open("ModuleInfo");
    out.empty("Name", {{"TextId", "IDT_NAME_M1"}});
    out.empty("InfoText", {{"TextId", "IDT_INFO_M1"}});
    out.close("ModuleInfo");
    out.close("VirtualSubmoduleItem");
    out.close("VirtualSubmoduleList");
    out.close("ModuleItem");
    // The second module reuses the module ident and the _1 text ids and has no InfoText. Only
    // kTwoModules leads here, and it is not group A, so those ids are defined.
    if (layout.second) {
        out.open("ModuleItem", {{"ID", "IDM_2"}, {"ModuleIdentNumber", std::string(s.module_ident)}});
        out.open("ModuleInfo");
        out.empty("Name", {{"TextId", "IDT_NAME_M2"}});
        out.close("ModuleInfo");
        out.open("VirtualSubmoduleList");
        out.open("VirtualSubmoduleItem", {{"ID", "IDM_2"}, {"SubmoduleIdentNumber", "0x00000002"}});
        write_io_data(out, layout.second_data, true, "IDT_Input_1", "IDT_Output_1");
        write_record(out, s, "2");
        out.open("ModuleInfo");
        out.empty("Name", {{"TextId", "IDT_NAME_M2"}});
        out.close("ModuleInfo");
        out.close("VirtualSubmoduleItem");
        out.close("VirtualSubmoduleList");
        out.close("ModuleItem");
    }
    out.close("ModuleList");
}

// Fixed value and category lists; the Contents 0 to 2 are the values the record's reaction
// parameter allows.
void write_lists(Lines& out) {
    out.open("ValueList");
    out.open("ValueItem", {{"ID", "IDV_reaction_to_cpu_stop"}});
    out.open("Assignments");
    out.empty("Assign", {{"TextId", "IDT_ASSIGN_do_set_substitude_values"}, {"Content", "0"}});
    out.empty("Assign", {{"TextId", "IDT_ASSIGN_do_values_will_hold"}, {"Content", "1"}});
    out.empty("Assign", {{"TextId", "IDT_ASSIGN_do_continue_counting"}, {"Content", "2"}});
    out.close("Assignments");
    out.close("ValueItem");
    out.close("ValueList");
    out.open("CategoryList");
    out.open("CategoryItem", {{"ID", "IDC_DI"}, {"TextId", "IDT_CATEGORY_DI"}});
    out.empty("InfoText", {{"TextId", "IDT_INFO_DI"}});
    out.close("CategoryItem");
    out.open("CategoryItem", {{"ID", "IDC_DO"}, {"TextId", "IDT_CATEGORY_DO"}});
    out.empty("InfoText", {{"TextId", "IDT_INFO_DO"}});
    out.close("CategoryItem");
    out.close("CategoryList");
}

// Builds every external text in a fixed order. Texts for the second module, and the group A or
// non-group A ids, are added under the same conditions that write their references elsewhere. For
// example, a document without a second module gets no IDT_NAME_M2 entries.
void write_texts(Lines& out, const GsdmlVariant& variant, bool second_module) {
    const bool group_a = variant.structure->module_group_a;
    std::vector<std::pair<std::string, std::string>> texts = {
        {"IDT_INFO_Device", std::string(kGsdmlVendorName) + " Gateways"},
        {"IDT_NAME_DAP1", std::string(variant.name_dap)},
        {"IDT_INFO_DAP1", std::string(variant.info_dap)},
        {"IDT_SUBSLOT_1", "Subslot 1"},
        {"IDT_SUBSLOT_Interface", "Interface"},
        {"IDT_SUBSLOT_Port1", "Port 1"},
        {"IDT_SUBSLOT_Port2", "Port 2"},
        {"IDT_RECORD_NAME_Head", "Parameters of head module"},
        {"IDT_REF_Power", "Percent power"},
        {"IDT_NAME_VS1", "Submodule V1"},
        {"IDT_INFO_VS1", "Description of submodule V1"},
        {"IDT_NAME_IS", "I"},
        {"IDT_NAME_PS1", "P1"},
        {"IDT_NAME_PS2", "P2"},
        {"IDT_NAME_M1", "Module"},
    };
    // Appends the word text for one enum value under its table row's id.
    const auto add_word_text = [&](GsdmlText which) {
        for (const WordText& row : kWordTexts)
            if (row.text == which) texts.emplace_back(std::string(row.id), word_text(variant, row));
    };
    add_word_text(GsdmlText::InfoM1);
    if (second_module) {
        texts.emplace_back("IDT_NAME_M2", "Module2");
        // A fixed text, not derived from the variant's word.
        texts.emplace_back("IDT_INFO_M2", "Modbus TCP Device 2");
    }
    add_word_text(GsdmlText::NameFap);
    add_word_text(GsdmlText::InfoFap);
    texts.emplace_back("IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP");
    texts.emplace_back("IDT_REF_SlotClusterBegin", "Beginning of slot cluster");
    for (GsdmlText which : {GsdmlText::NameMPb1, GsdmlText::InfoMPb1, GsdmlText::NameSPb1, GsdmlText::InfoSPb1,
                            GsdmlText::PbInput, GsdmlText::PbInputBit0})
        add_word_text(which);
    texts.emplace_back("IDT_NAME_S1", "Submodule 1");
    texts.emplace_back("IDT_INFO_S1", "Description of submodule 1");
    // Group A also defines IDT_NAME_S2 and IDT_INFO_S2 and the plain IDT_Input/IDT_Output ids.
    if (group_a) {
        texts.emplace_back("IDT_NAME_S2", "Submodule 2");
        texts.emplace_back("IDT_INFO_S2", "Description of submodule 2");
        texts.emplace_back("IDT_Input", "Input byte");
        texts.emplace_back("IDT_Output", "Output byte");
    } else {
        texts.emplace_back("IDT_Input_1", "Input byte");
        texts.emplace_back("IDT_Output_1", "Output word");
    }
    texts.emplace_back("IDT_CATEGORY_DI", "Digital Input");
    texts.emplace_back("IDT_INFO_DI", "Description of digital input");
    texts.emplace_back("IDT_CATEGORY_DO", "Digital output");
    texts.emplace_back("IDT_INFO_DO", "Description of digital output");
    texts.emplace_back("IDT_NAME_M1_IDT_REF_channel", "Canale x");
    if (second_module) texts.emplace_back("IDT_NAME_M2_IDT_REF_channel", "Canale x 2");
    texts.emplace_back("IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP");
    texts.emplace_back("IDT_NAME_M1_Base_Parameters", "Base Parameters");
    if (second_module) texts.emplace_back("IDT_NAME_M2_Base_Parameters", "Base Parameters 2");

    out.open("ExternalTextList");
    out.open("PrimaryLanguage");
    // Each entry becomes a Text element with TextId before Value, in vector order.
    for (const auto& [id, value] : texts) out.empty("Text", {{"TextId", id}, {"Value", value}});
    // The assignment texts carry their value first.
    out.empty("Text", {{"Value", "Output substitute value"}, {"TextId", "IDT_ASSIGN_do_set_substitude_values"}});
    out.empty("Text", {{"Value", "Keep last value"}, {"TextId", "IDT_ASSIGN_do_values_will_hold"}});
    out.empty("Text", {{"Value", "Continue operation"}, {"TextId", "IDT_ASSIGN_do_continue_counting"}});
    out.close("PrimaryLanguage");
    out.close("ExternalTextList");
}

Status check_lengths(const GsdmlVariant& variant, const GsdmlValues& values, const Layout& layout) {
    // The base limits come from gsdml_limits.
    GsdmlLimits limits = gsdml_limits(variant);
    const bool none_allowed = layout.second;
    // Lengths split over two modules may reach two modules' worth.
    if (variant.structure->second_module) limits = {2 * kGsdmlModuleBytes, 2 * kGsdmlModuleBytes};
    // A length passes when it is at most the limit and, unless the layout split, not below 0. A
    // PROFIBUS variant with input 300 is refused with "The input data length 300 is outside 0 to
    // 250, ...".
    const auto check = [&](std::int64_t length, int most, const char* what) -> Status {
        if ((length >= 0 || none_allowed) && length <= most) return {};
        return Failure{-1, std::string("The ") + what + " data length " + std::to_string(length) +
                               " is outside 0 to " + std::to_string(most) +
                               ", the bytes the device takes; the PROFINET XML file was not written"};
    };
    // Input is checked first, so when both lengths are out of range only the input failure is
    // reported.
    if (Status in = check(values.input_length, limits.max_input, "input"); !in) return in;
    return check(values.output_length, limits.max_output, "output");
}

}  // namespace

// These values match the IOConfigData maxima written in the access point.
GsdmlLimits gsdml_limits(const GsdmlVariant& variant) {
    if (variant.structure->profibus_io_config) return {250, 250};
    return {1440, 1440};
}

Result<std::string> gsdml_document(const GsdmlVariant& variant, const GsdmlValues& values) {
    const GsdmlStructure& s = *variant.structure;
    // Lengths are split and checked before any text is produced, so a refusal renders nothing.
    const Layout layout = module_layout(variant, values);
    if (Status lengths = check_lengths(variant, values, layout); !lengths) return lengths.failure();
    // An ISO-8859-1 declaration pairs with the ascii character set of escape_xml, and a UTF-8
    // declaration with utf8.
    Lines out(s.iso_8859_1_declared ? XmlCharacters::ascii : XmlCharacters::utf8);
    out.line(s.iso_8859_1_declared ? R"(<?xml version="1.0" encoding="iso-8859-1"?>)"
                                   : R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.comment(" A fieldbus integration example. ");
    out.open("ISO15745Profile", {{"xmlns", std::string(kNamespace)},
                                 {"xmlns:xsi", std::string(kSchemaInstance)},
                                 {"xsi:schemaLocation", std::string(kNamespace) + " " + std::string(kSchemaFile)}});
    write_header(out);
    out.open("ProfileBody");
    out.open("DeviceIdentity", {{"VendorID", std::string(kGsdmlVendorId)}, {"DeviceID", std::string(variant.device_id)}});
    out.empty("InfoText", {{"TextId", "IDT_INFO_Device"}});
    out.empty("VendorName", {{"Value", std::string(kGsdmlVendorName)}});
    out.close("DeviceIdentity");
    out.open("DeviceFunction");
    out.empty("Family", {{"MainFamily", "Gateway"}, {"ProductFamily", std::string(variant.product_family)}});
    out.close("DeviceFunction");
    out.open("ApplicationProcess");
    write_access_point(out, variant, values, layout);
    write_modules(out, variant, layout);
    write_lists(out);
    // layout.second drives both the IDM_2 module and its texts.
    write_texts(out, variant, layout.second);
    out.close("ApplicationProcess");
    out.close("ProfileBody");
    out.close("ISO15745Profile");
    std::string document = out.take();
    // The mark goes at byte 0, in front of the XML declaration.
    if (s.byte_order_mark) document.insert(0, kByteOrderMark);
    return document;
}

}  // namespace braidor::descriptors

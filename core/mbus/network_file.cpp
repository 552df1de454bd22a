/*
 * Reads and writes the project's M-Bus network XML file with pugixml, and copies another file over
 * it on import. load_network sorts out a missing, malformed or rootless file, then read_network
 * turns each element child of the root into a node and each element child of a node into a
 * variable. A variable lacking Desc or a numeric Type, Fun_Field or Dim is dropped and described
 * in problems, which marks the result partly_read. build_document writes the attributes in the
 * same order the readers look them up, and both network_file_text and save_network use it. The
 * SNMP attributes are read and written only for product code 21.
 */
#include "mbus/network_file.h"

#include <optional>
#include <sstream>
#include <system_error>

#include "common/atomic_file.h"
#include "common/text.h"
#include "common/xml_file.h"

namespace braidor::mbus {
namespace {

// Product code whose files also carry Conv_Float and the SNMP trap attributes with the NS_, IN_
// and Var_ prefixes.
constexpr int kSnmpAgent = 21;

// The attributes of one element, looked up in the order the file holds
// them: each search starts after the attribute found last, so reading them
// in file order takes one comparison each instead of a walk over all.
class Attributes {
public:
    explicit Attributes(pugi::xml_node node) : node_(node) {}
    pugi::xml_attribute attribute(const char* name) { return node_.attribute(name, hint_); }

private:
    pugi::xml_node node_;
    // Starts empty; pugixml's hinted lookup updates it by reference to the attribute after the one
    // found. A name asked out of order is still found, but its search is longer.
    pugi::xml_attribute hint_;
};

// Empty when the attribute is absent, else whatever parse_decimal gives for the trimmed text, so
// spaces around a number do not matter.
std::optional<std::int64_t> number_of(Attributes& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return std::nullopt;
    return parse_decimal(trim_view(attribute.value()));
}

// The fallback covers both a missing attribute and text that parse_decimal rejects.
std::int64_t number_or(Attributes& node, const char* name, std::int64_t fallback) {
    return number_of(node, name).value_or(fallback);
}

// A number outside the 32-bit range also gives the fallback rather than a truncated value:
// Unit="5000000000" reads as 0.
int int_or(Attributes& node, const char* name, int fallback) {
    const std::int64_t value = number_or(node, name, fallback);
    if (value < INT32_MIN || value > INT32_MAX) return fallback;
    return static_cast<int>(value);
}

// Flags that are on unless the attribute says exactly "0".
bool on_unless_zero(Attributes& node, const char* name) {
    // A missing attribute reads as on; any text other than exactly "0", such as " 0" or "false",
    // also reads as on.
    const pugi::xml_attribute attribute = node.attribute(name);
    return !attribute || std::string_view(attribute.value()) != "0";
}
// Flags that are on only when the attribute says exactly "1".
bool on_when_one(Attributes& node, const char* name) {
    // pugixml gives an empty value for a missing attribute, so a missing flag reads as off; " 1"
    // with a space is also off.
    return std::string_view(node.attribute(name).value()) == "1";
}
// Node options stored as 0/1 numbers.
bool one(Attributes& node, const char* name) { return number_or(node, name, 0) == 1; }

// A missing attribute yields an empty string, since pugixml returns an empty value for a null
// attribute.
std::string text_of(Attributes& node, const char* name) { return node.attribute(name).value(); }

// The attribute names of one SNMP item, by prefix "NS_", "IN_" or "Var_".
struct SnmpNames {
    std::string community, on_change, on_timer, timer, desc, ip, mnemonic;
    // The seven names are built once per prefix and kept in the function-local statics below, so
    // they are not rebuilt for every element.
    explicit SnmpNames(const std::string& prefix)
        : community(prefix + "Community_Name"), on_change(prefix + "OnChange"), on_timer(prefix + "OnTimer"),
          timer(prefix + "Timer"), desc(prefix + "Desc"), ip(prefix + "IP_Add"), mnemonic(prefix + "Mnemonic") {}
};

// Reads in the order write_snmp writes, so in files this code wrote each lookup finds its
// attribute at the hint. On Change and On Timer default to on when absent; Timer defaults to 0.
SnmpItemSettings read_snmp(Attributes& node, const SnmpNames& names) {
    SnmpItemSettings item;
    item.community_name = text_of(node, names.community.c_str());
    item.on_change = on_unless_zero(node, names.on_change.c_str());
    item.on_timer = on_unless_zero(node, names.on_timer.c_str());
    item.timer = number_or(node, names.timer.c_str(), 0);
    item.description = text_of(node, names.desc.c_str());
    item.ip_address = text_of(node, names.ip.c_str());
    item.mnemonic = text_of(node, names.mnemonic.c_str());
    return item;
}

void write_snmp(pugi::xml_node node, const SnmpNames& names, const SnmpItemSettings& item) {
    node.append_attribute(names.community.c_str()) = item.community_name.c_str();
    node.append_attribute(names.on_change.c_str()) = item.on_change ? "1" : "0";
    node.append_attribute(names.on_timer.c_str()) = item.on_timer ? "1" : "0";
    // Written as a decimal number so that number_or reads it back unchanged.
    node.append_attribute(names.timer.c_str()) = std::to_string(item.timer).c_str();
    node.append_attribute(names.desc.c_str()) = item.description.c_str();
    node.append_attribute(names.ip.c_str()) = item.ip_address.c_str();
    node.append_attribute(names.mnemonic.c_str()) = item.mnemonic.c_str();
}

// Each set is built on its first call; C++ makes the initialisation of a function-local static
// happen once, even across threads.
const SnmpNames& node_state_names() { static const SnmpNames names("NS_"); return names; }
const SnmpNames& ident_names() { static const SnmpNames names("IN_"); return names; }
const SnmpNames& variable_names() { static const SnmpNames names("Var_"); return names; }

// A variable, or the name of the first required attribute it lacks. The
// attributes are read in the order the file holds them.
std::optional<std::string> read_variable(pugi::xml_node element, int product_code, MeterVariable& variable) {
    // The variable is filled in place; when a problem is returned the caller pops it, so partial
    // values never stay in the network.
    Attributes a(element);
    variable.enable = on_when_one(a, "Enable");
    // Desc is the first required attribute; a variable without it is dropped before any number is
    // read.
    const pugi::xml_attribute desc = a.attribute("Desc");
    if (!desc) return "Desc is missing";
    variable.desc = desc.value();
    int required[3] = {};
    const char* const required_names[3] = {"Type", "Fun_Field", "Dim"};
    // A required number must be present, parse and fit an int. For example, Dim="x" gives "Dim is
    // missing or not a number", and the remaining attributes are not read.
    for (int i = 0; i < 3; ++i) {
        const auto value = number_of(a, required_names[i]);
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return std::string(required_names[i]) + " is missing or not a number";
        required[i] = static_cast<int>(*value);
    }
    variable.type = required[0];
    variable.fun_field = required[1];
    variable.dim = required[2];
    variable.unit = int_or(a, "Unit", 0);
    variable.scale = on_when_one(a, "Scale");
    variable.sto_number = static_cast<std::uint32_t>(number_or(a, "StoNumber", 0));
    variable.tariff = number_or(a, "Tariff", 0);
    variable.vife = int_or(a, "VIFE", 0);
    variable.bcd_to_int = on_when_one(a, "BCDtoINT");
    variable.swap = int_or(a, "SWAP", 0);
    variable.vif_ascii = text_of(a, "VIF_ASCII");
    variable.length = int_or(a, "Length", 0);
    variable.tp_mod_regs = on_when_one(a, "TP_Mod_Regs");
    variable.force_integer32 = on_when_one(a, "ForceInteger32");
    // Without the attribute, Position is 1, the lowest of its 1..100 range.
    variable.position = int_or(a, "Position", 1);
    variable.post_operation = int_or(a, "Post_Operation", 0);
    // For other product codes, Conv_Float and the SNMP attributes are ignored even when present,
    // and keep their defaults.
    if (product_code == kSnmpAgent) {
        variable.conv_float = on_when_one(a, "Conv_Float");
        variable.snmp = read_snmp(a, variable_names());
    }
    return std::nullopt;
}

// Never fails: every node attribute has a fallback, so only variables can be left out.
MeterNode read_node(pugi::xml_node element, int product_code) {
    Attributes a(element);
    MeterNode node;
    // As the converter reads it: enabled when missing or 1, so that the map,
    // the editor and the compiled meter section count the same nodes.
    node.enable = !a.attribute("Enable_Node") || number_of(a, "Enable_Node") == 1;
    // Both addresses are read here, ahead of their use below, because the file holds them right
    // after Enable_Node and file-order lookups keep the hinted search short.
    const std::int64_t id_primary = number_or(a, "ID_Primary", 1);
    const std::int64_t id_secondary = number_or(a, "ID_Secondary", 1);
    node.description = text_of(a, "Descrizione");
    node.send_snd_nke = one(a, "Send_SND_NKE");
    node.reset_app = one(a, "Reset_App");
    node.node_state = one(a, "Node_State");
    node.ident_num = one(a, "Ident_Num");
    node.bcd_to_int_in = one(a, "BCDtoINT_IN");
    node.swap_in = int_or(a, "Swap_IN", 0);
    // Any kind but 0 is the secondary address, as the converter reads it.
    node.id_type = number_or(a, "Node_ID_Type", 0) != 0 ? AddressKind::secondary : AddressKind::primary;
    node.var_list_type = int_or(a, "Var_List_Type", 0);
    // A node without the attribute reads as the most frames (250), as the
    // converter has always polled such nodes.
    node.cut_after = int_or(a, "Cut_After", 249);
    // A present ID overrides ID_Primary and ID_Secondary: ID="5" with Node_ID_Type 1 gives
    // id_secondary 5 and id_primary 1, and text that does not parse gives 1.
    if (const pugi::xml_attribute id = a.attribute("ID")) {
        // Older files hold the single address of the node's kind.
        const std::int64_t address = parse_decimal(trim_view(id.value())).value_or(1);
        node.id_primary = node.id_type == AddressKind::primary ? address : 1;
        node.id_secondary = node.id_type == AddressKind::secondary ? address : 1;
    } else {
        node.id_primary = id_primary;
        node.id_secondary = id_secondary;
    }
    if (product_code == kSnmpAgent) {
        node.node_state_snmp = read_snmp(a, node_state_names());
        node.ident_snmp = read_snmp(a, ident_names());
    }
    return node;
}

std::string flag_text(bool on) { return on ? "1" : "0"; }

}  // namespace

// Every problem ends with a newline, including the last; no problems give an empty text.
std::string LoadedNetwork::problem_text() const {
    std::string text;
    for (const std::string& line : problems) text += line + "\n";
    return text;
}

// Any state other than unreadable gets the partial-read wording.
std::string LoadedNetwork::load_message() const {
    if (state == NetworkFileState::unreadable)
        return "The M-Bus network file cannot be read:\n" + problem_text() + "No node was loaded.";
    return "Some parts of the M-Bus network file cannot be read and are not shown:\n" + problem_text();
}

std::string LoadedNetwork::overwrite_question() const {
    return "The M-Bus network file was not read whole:\n" + problem_text() +
           "Saving replaces it with the network shown here; what could not be read is lost. Save anyway?";
}

// The state starts as read and becomes partly_read once any variable is dropped; nodes themselves
// are always kept.
LoadedNetwork read_network(pugi::xml_node root, int product_code) {
    LoadedNetwork loaded;
    loaded.state = NetworkFileState::read;
    // Counts every child, text and comments included, so the reserve may exceed the element count;
    // it affects capacity only.
    const auto children_of = [](pugi::xml_node parent) {
        std::size_t count = 0;
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) ++count;
        return count;
    };
    loaded.network.nodes.reserve(children_of(root));
    int node_number = 0;
    for (pugi::xml_node element : root.children()) {
        // Non-element children are skipped and not counted, so problem lines number nodes and
        // variables from 1 among elements only.
        if (element.type() != pugi::node_element) continue;
        ++node_number;
        MeterNode& node = loaded.network.nodes.emplace_back(read_node(element, product_code));
        node.variables.reserve(children_of(element));
        int variable_number = 0;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            ++variable_number;
            MeterVariable& variable = node.variables.emplace_back();
            if (const auto problem = read_variable(child, product_code, variable)) {
                node.variables.pop_back();
                // For example "Node 2 (ID 5), variable 3: Dim is missing or not a number"; the ID
                // follows the node's address kind.
                loaded.problems.push_back("Node " + std::to_string(node_number) + " (ID " +
                                          std::to_string(node.address()) + "), variable " +
                                          std::to_string(variable_number) + ": " + *problem);
            }
        }
    }
    if (!loaded.problems.empty()) loaded.state = NetworkFileState::partly_read;
    return loaded;
}

LoadedNetwork load_network(const std::filesystem::path& file, int product_code) {
    pugi::xml_document doc;
    const XmlLoad load = load_xml_file(file, doc);
    // A missing file gives a default LoadedNetwork: state absent, no nodes and no problems, so no
    // confirmation is needed before saving.
    if (load.state == XmlLoadState::missing) return {};
    if (load.state == XmlLoadState::malformed) {
        LoadedNetwork loaded;
        loaded.state = NetworkFileState::unreadable;
        loaded.problems.push_back(load.message);
        return loaded;
    }
    const pugi::xml_node root = document_root(doc);
    if (!root) {
        LoadedNetwork loaded;
        loaded.state = NetworkFileState::unreadable;
        // A file that parses but yields no root is unreadable, and its file name is given as the
        // problem.
        loaded.problems.push_back(file.filename().string() + ": no document element");
        return loaded;
    }
    return read_network(root, product_code);
}

namespace {

void build_document(pugi::xml_document& doc, const MeterNetwork& network, int product_code) {
    // The root is appended first and the version comment after it, so the comment follows the root
    // element at document level.
    pugi::xml_node root = doc.append_child(kNetworkRoot);
    doc.append_child(pugi::node_comment).set_value(kNetworkVersionComment);
    const bool snmp = product_code == kSnmpAgent;
    for (const MeterNode& node : network.nodes) {
        pugi::xml_node n = root.append_child("Nodo");
        // Attributes go in the order read_node and read_variable look them up. No ID attribute is
        // written, so a saved file always holds both addresses.
        n.append_attribute("Enable_Node") = flag_text(node.enable).c_str();
        n.append_attribute("ID_Primary") = std::to_string(node.id_primary).c_str();
        n.append_attribute("ID_Secondary") = std::to_string(node.id_secondary).c_str();
        n.append_attribute("Descrizione") = node.description.c_str();
        n.append_attribute("Send_SND_NKE") = flag_text(node.send_snd_nke).c_str();
        n.append_attribute("Reset_App") = flag_text(node.reset_app).c_str();
        n.append_attribute("Node_State") = flag_text(node.node_state).c_str();
        n.append_attribute("Ident_Num") = flag_text(node.ident_num).c_str();
        n.append_attribute("BCDtoINT_IN") = flag_text(node.bcd_to_int_in).c_str();
        n.append_attribute("Swap_IN") = std::to_string(node.swap_in).c_str();
        // The enum values are 0 and 1; read_node maps any non-zero Node_ID_Type back to secondary.
        n.append_attribute("Node_ID_Type") = std::to_string(static_cast<int>(node.id_type)).c_str();
        n.append_attribute("Var_List_Type") = std::to_string(node.var_list_type).c_str();
        n.append_attribute("Cut_After") = std::to_string(node.cut_after).c_str();
        if (snmp) {
            write_snmp(n, node_state_names(), node.node_state_snmp);
            write_snmp(n, ident_names(), node.ident_snmp);
        }
        for (const MeterVariable& v : node.variables) {
            pugi::xml_node e = n.append_child("Variabile");
            e.append_attribute("Enable") = flag_text(v.enable).c_str();
            e.append_attribute("Desc") = v.desc.c_str();
            e.append_attribute("Type") = std::to_string(v.type).c_str();
            e.append_attribute("Fun_Field") = std::to_string(v.fun_field).c_str();
            e.append_attribute("Dim") = std::to_string(v.dim).c_str();
            e.append_attribute("Unit") = std::to_string(v.unit).c_str();
            e.append_attribute("Scale") = flag_text(v.scale).c_str();
            e.append_attribute("StoNumber") = std::to_string(v.sto_number).c_str();
            e.append_attribute("Tariff") = std::to_string(v.tariff).c_str();
            e.append_attribute("VIFE") = std::to_string(v.vife).c_str();
            e.append_attribute("BCDtoINT") = flag_text(v.bcd_to_int).c_str();
            e.append_attribute("SWAP") = std::to_string(v.swap).c_str();
            e.append_attribute("VIF_ASCII") = v.vif_ascii.c_str();
            e.append_attribute("Length") = std::to_string(v.length).c_str();
            e.append_attribute("TP_Mod_Regs") = flag_text(v.tp_mod_regs).c_str();
            e.append_attribute("ForceInteger32") = flag_text(v.force_integer32).c_str();
            e.append_attribute("Position") = std::to_string(v.position).c_str();
            e.append_attribute("Post_Operation") = std::to_string(v.post_operation).c_str();
            if (snmp) {
                e.append_attribute("Conv_Float") = flag_text(v.conv_float).c_str();
                write_snmp(e, variable_names(), v.snmp);
            }
        }
    }
}

}  // namespace

// Serialises with two-space indentation, no XML declaration and UTF-8 encoding.
std::string network_file_text(const MeterNetwork& network, int product_code) {
    pugi::xml_document doc;
    build_document(doc, network, product_code);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Status save_network(const MeterNetwork& network, int product_code, const std::filesystem::path& file) {
    pugi::xml_document doc;
    build_document(doc, network, product_code);
    return save_xml_file(doc, file);
}

Result<ImportOutcome> import_network(const std::filesystem::path& source,
                                     const std::filesystem::path& project_file) {
    std::error_code ec;
    // When the paths cannot be compared, for example because the project file does not exist yet,
    // ec is set and the import goes on to copy.
    if (std::filesystem::equivalent(source, project_file, ec) && !ec) return ImportOutcome::same_file;
    // The whole source is read before anything is written, so an unreadable source leaves the
    // project file as it was.
    const Result<std::string> bytes = read_whole_file(source);
    if (!bytes) return bytes.failure();
    const Status written = write_file_atomically(project_file, *bytes);
    if (!written) return written.failure();
    return ImportOutcome::imported;
}

}  // namespace braidor::mbus

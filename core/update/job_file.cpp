/*
 * Builds the update job XML. fill_document looks up the product and writes the declaration and the
 * Ethernet_Update head elements. JobBuilder then appends one Operation for each table entry that
 * applies to the product code and ticked boxes, plus an optional nested STM32 block.
 * build_job_file serialises the document to text, and write_job_file writes that text atomically.
 * job_snmp_map_type supplies the map type that file_path uses to pick the fixed-map firmware.
 */
#include "update/job_file.h"

#include <sstream>

#include <pugixml.hpp>

#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "params/snmp_buttons.h"
#include "update/job_operations.h"
#include "update/update_products.h"

namespace braidor::update {
namespace {

// The child elements of an operation, in document order.
enum class Field {
    // The order of the enumerators matters: in_layout selects fields by comparing them with < and
    // >=, so a new field must go where those range tests expect it.
    go_to_boot_before,
    go_to_app_before,
    ip_address,
    port,
    port_sec,
    erase_memory,
    file_name,
    start_address,
    memory_type,
    bank_type,
    read_back,
    write_css,
    address_css,
    command_css,
    write_internal_data,
    wid_address,
    wid_command,
    wid_data,
    go_to_app_after,
};

struct FieldName {
    Field field;
    const char* element;
};

// Each Operation gets its child elements in this array's order, filtered by in_layout.
constexpr FieldName kFields[] = {
    {Field::go_to_boot_before, "Ope_GoToBoot_Before"},
    {Field::go_to_app_before, "Ope_GoToApp_Before"},
    {Field::ip_address, "Ope_IP_Address"},
    {Field::port, "Ope_Port"},
    {Field::port_sec, "Ope_Port_Sec"},
    {Field::erase_memory, "Ope_Erase_Memory"},
    {Field::file_name, "Ope_FileName"},
    {Field::start_address, "Ope_Start_Address"},
    {Field::memory_type, "Ope_Memory_Type"},
    {Field::bank_type, "Ope_Bank_Type"},
    {Field::read_back, "Ope_Read_Back"},
    {Field::write_css, "Ope_Write_CSS"},
    {Field::address_css, "Ope_Address_CSS"},
    {Field::command_css, "Ope_Command_CSS"},
    {Field::write_internal_data, "Ope_Write_Internal_Data"},
    {Field::wid_address, "Ope_WID_Address"},
    {Field::wid_command, "Ope_WID_Command"},
    {Field::wid_data, "Ope_WID_Data"},
    {Field::go_to_app_after, "Ope_GoToApp_After"},
};

// no_internal_data keeps go_to_boot_before through command_css plus go_to_app_after, dropping
// write_internal_data and the three wid fields; from_file_name keeps file_name through
// go_to_app_after.
bool in_layout(OperationLayout layout, Field field) {
    switch (layout) {
        case OperationLayout::full:
            return true;
        case OperationLayout::no_internal_data:
            return field < Field::write_internal_data || field == Field::go_to_app_after;
        case OperationLayout::from_file_name:
            return field >= Field::file_name;
    }
    return true;
}

// An empty value leaves the element empty (written as <Name />).
void set_text(pugi::xml_node element, const std::string& text) {
    if (!text.empty()) element.text().set(text.c_str());
}

constexpr const char* kBootPort = "2008";
constexpr const char* kBootPortSec = "2007";

class JobBuilder {
public:
    JobBuilder(const JobFileInput& input, const UpdateProduct& product) : input_(input), product_(product) {}

    // An operation applies when its box is ticked, the code is not in never_codes, and only_codes
    // is empty or lists the code; never_codes is checked first, so it wins over only_codes.
    bool present(const OperationKind& kind) const {
        const int code = input_.product_code;
        const bool ticked = kind.box == Box::firmware ? input_.boxes.firmware : input_.boxes.configuration;
        if (!ticked || contains(kind.never_codes, code)) return false;
        return kind.only_codes.empty() || contains(kind.only_codes, code);
    }

    void add_operations(pugi::xml_node operations, std::span<const OperationKind> kinds) const {
        for (const OperationKind& kind : kinds) {
            if (!present(kind)) continue;
            pugi::xml_node operation = operations.append_child("Operation");
            for (const FieldName& field : kFields)
                if (in_layout(kind.layout, field.field)) set_text(operation.append_child(field.element), value(kind, field.field));
        }
    }

private:
    // Bin-folder files take the chosen name as is. Master-folder files turn the chosen suffix into
    // a firmware file name, swapping the suffix for "_FixMap" when the code is in fixed_map_codes
    // and snmp_map_type is not 1, for example map type 0 with a listed code.
    std::string file_path(const OperationKind& kind) const {
        const int code = input_.product_code;
        if (kind.folder == FileFolder::bin) return (input_.bin_folder / std::string(choose(kind.file, code))).string();
        std::string_view suffix = choose(kind.file, code);
        if (contains(kind.fixed_map_codes, code) && input_.snmp_map_type != 1) suffix = "_FixMap";
        return (input_.master_folder / firmware_file_name(product_.firmware_number, suffix)).string();
    }

    // Returns the text of one field: most are fixed per box, while the file, start address and
    // go-to-app values come from the kind's per-code choices.
    std::string value(const OperationKind& kind, Field field) const {
        const int code = input_.product_code;
        const bool firmware = kind.box == Box::firmware;
        switch (field) {
            case Field::go_to_boot_before:
            case Field::go_to_app_before:
            case Field::erase_memory:
            case Field::memory_type:
            case Field::write_internal_data:
                return "0";
            case Field::ip_address:
                // Every operation leaves its IP address element empty; the device address is
                // written once, in IP_Address_Dev.
                return "";
            case Field::port:
                return kBootPort;
            case Field::port_sec:
                return kBootPortSec;
            case Field::file_name:
                return file_path(kind);
            case Field::start_address:
                return std::string(choose(kind.start_address, code));
            case Field::bank_type:
                return firmware ? "1" : "2";
            case Field::read_back:
                return (firmware ? input_.boxes.read_firmware : input_.boxes.read_configuration) ? "1" : "0";
            case Field::write_css:
                return firmware ? "1" : "0";
            case Field::address_css:
                return std::string(kind.css_address);
            case Field::command_css:
                return std::string(kind.css_command);
            case Field::wid_address:
                return std::string(kind.wid_address);
            case Field::wid_command:
                return std::string(kind.wid_command);
            case Field::wid_data:
                return std::string(kind.wid_data);
            case Field::go_to_app_after:
                // With before_configuration the operation writes 0 when the configuration box is
                // ticked and 1 otherwise.
                if (kind.go_to_app == GoToApp::before_configuration) return input_.boxes.configuration ? "0" : "1";
                return std::string(choose(kind.go_to_app_value, code));
        }
        return "";
    }

    const JobFileInput& input_;
    const UpdateProduct& product_;
};

// Any transfer other than the M-Bus and Ethernet job kinds uses the common table.
std::span<const OperationKind> operations_of(Transfer transfer) {
    switch (transfer) {
        case Transfer::job_mbus:
            return mbus_operations();
        case Transfer::job_ethernet:
            return ethernet_operations();
        default:
            return common_operations();
    }
}

Status fill_document(const JobFileInput& input, pugi::xml_document& doc) {
    const UpdateProduct* product = update_product(input.product_code);
    // Fails before anything is added to the document, for an unknown code or for a transfer
    // without a job file.
    if (product == nullptr || !uses_job_file(product->transfer))
        return Failure{-1, "Product code " + std::to_string(input.product_code) + " has no update job file"};
    const app::Variant variant = app::variant_for(input.product_code);
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    const std::string title = std::string(variant.company) + " - " + std::string(variant.software_code) +
                              " Ethernet Update";
    // The head elements are written in this order; an empty ip_address gives an empty
    // IP_Address_Dev.
    const std::pair<const char*, std::string> head[] = {
        {"Version", "1000"},
        {"Title", title},
        {"IP_Address_Dev", input.ip_address},
        {"Application_Port", std::string(product->application_port)},
        {"Boot_Port", kBootPort},
        {"Boot_Port_Sec", kBootPortSec},
    };
    for (const auto& [name, text] : head) set_text(root.append_child(name), text);
    const JobBuilder builder(input, *product);
    builder.add_operations(root.append_child("Operations"), operations_of(product->transfer));
    if (product->third_processor)
        builder.add_operations(root.append_child("STM32").append_child("Operations"), third_processor_operations());
    return Status::success();
}

}  // namespace

Result<std::string> build_job_file(const JobFileInput& input) {
    pugi::xml_document doc;
    const Status filled = fill_document(input, doc);
    if (!filled) return filled.failure();
    std::ostringstream out;
    // Saved with two-space indentation and UTF-8 encoding; the declaration is already a node of
    // the document.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

Status write_job_file(const JobFileInput& input, const std::filesystem::path& file) {
    const auto text = build_job_file(input);
    // A build failure is returned as is, and no file is touched.
    if (!text) return text.failure();
    return write_file_atomically(file, *text);
}

int job_snmp_map_type(int product_code, const std::filesystem::path& parameter_file) {
    if (product_code == 30 || product_code == 1018) return 1;
    return params::snmp_map_type_in(parameter_file);
}

}  // namespace braidor::update

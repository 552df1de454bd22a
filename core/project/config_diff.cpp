/*
 * Compares two project configurations of one product code, or a project with the bank files its
 * build would produce, and reports each difference as a place with an old and a new value.
 * compare_configurations checks both projects against the configuration model, then adds
 * differences from the parameter file, the tables and the M-Bus network in that order, stopping at
 * the first failure. compare_with_bank_files builds the bank files in memory and compares each
 * with the file in the bin folder, first byte for byte and then through the decoded dumps.
 * make_difference builds each entry's place, and difference_line prints it.
 */
#include "project/config_diff.h"

#include <algorithm>
#include <pugixml.hpp>
#include <set>
#include <system_error>

#include "app/configuration_model.h"
#include "app/project_files.h"
#include "common/atomic_file.h"
#include "compiler/bank_dump.h"
#include "compiler/compile.h"
#include "compiler/parameter_source.h"
#include "compiler/recipes.h"
#include "compiler/snmp_map.h"
#include "mbus/network_file.h"
#include "params/parameter_edit.h"
#include "params/parameter_file.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

namespace braidor::project {
namespace fs = std::filesystem;
namespace {

// The failure code -1 with the given message, used for every failure raised in this file.
Failure fail(std::string message) { return Failure{-1, std::move(message)}; }

Status compare_parameters(int product_code, const fs::path& a, const fs::path& b,
                          std::vector<ConfigDifference>& out) {
    const params::VariantParameters* variant = params::variant_parameters(product_code);
    // A product code without a parameter list adds no differences.
    if (!variant) return {};
    const params::LoadedParameters left = params::load_parameters(*variant, app::ProjectFiles(product_code, a).parameter_file());
    const params::LoadedParameters right = params::load_parameters(*variant, app::ProjectFiles(product_code, b).parameter_file());
    // Either file being unreadable stops the comparison with a failure naming the project folder
    // at fault.
    for (const auto* loaded : {&left, &right})
        if (loaded->state == params::FileState::unreadable)
            return fail("The parameter file of " + (loaded == &left ? a : b).string() + " cannot be read (" +
                        loaded->problem + ")");
    // Fields are compared in file order through field_value, and each difference is placed by the
    // field key alone.
    for (const params::KeyDescriptor& field : variant->fields()) {
        std::string old_value = params::field_value(left.values, field);
        std::string new_value = params::field_value(right.values, field);
        if (old_value != new_value)
            out.push_back(make_difference(std::string(field.key), "", "", std::move(old_value), std::move(new_value)));
    }
    return {};
}

Status compare_tables(int product_code, const fs::path& a, const fs::path& b, std::vector<ConfigDifference>& out) {
    const app::ProjectFiles left_files(product_code, a);
    const app::ProjectFiles right_files(product_code, b);
    for (const tables::TableEntry* entry : tables::tables_of(product_code)) {
        tables::TableModel left = tables::make_table_model(*entry, product_code, left_files);
        tables::TableModel right = tables::make_table_model(*entry, product_code, right_files);
        // Each side's table is loaded into a model made from that project's own files.
        const tables::TableLoad left_load = tables::load_table(left, *left_files.path(entry->file));
        const tables::TableLoad right_load = tables::load_table(right, *right_files.path(entry->file));
        // A load that would need confirmation before saving stops the comparison with that load's
        // message.
        if (left_load.save_needs_confirmation()) return fail(left_load.message());
        if (right_load.save_needs_confirmation()) return fail(right_load.message());
        for (int g = 0; g < left.grid_count(); ++g) {
            const std::string grid(left.grid(g).name);
            // Rows run from 1 up to the left model's limit; a row whose cells are all equal is
            // skipped before its columns are looked at.
            for (int row = 1; row <= left.row_limit(g); ++row) {
                if (left.row_cells(g, row) == right.row_cells(g, row)) continue;
                for (int c = 0; c < left.column_count(g); ++c) {
                    // Columns the model marks unused are never reported, even when their cells
                    // differ.
                    if (!left.column_used(g, c) || left.cell(g, row, c) == right.cell(g, row, c)) continue;
                    out.push_back(make_difference(grid, "row " + std::to_string(row),
                                                  std::string(left.column(g, c).attribute), left.cell(g, row, c),
                                                  right.cell(g, row, c)));
                }
            }
        }
    }
    return {};
}

// Every attribute of two elements, by name (an absent element has none).
void compare_attributes(const std::string& name, const std::string& row, pugi::xml_node left, pugi::xml_node right,
                        std::vector<ConfigDifference>& out) {
    // Attribute names are collected from the left element and then the right without duplicates,
    // so the report keeps that order; an attribute that only one side has shows an empty value for
    // the other.
    std::vector<std::string> names;
    for (pugi::xml_node node : {left, right})
        for (pugi::xml_attribute attribute : node.attributes())
            if (std::find(names.begin(), names.end(), attribute.name()) == names.end()) names.push_back(attribute.name());
    for (const std::string& attribute : names) {
        const pugi::xml_attribute l = left.attribute(attribute.c_str());
        const pugi::xml_attribute r = right.attribute(attribute.c_str());
        // Equal only when both sides have the attribute with the same value, so an empty attribute
        // on one side against none on the other still counts as a difference.
        if (l && r && std::string_view(l.value()) == r.value()) continue;
        out.push_back(make_difference(name, row, attribute, l ? std::string(l.value()) : "", r ? std::string(r.value()) : ""));
    }
}

// Keeps only element children, so text and comment nodes do not shift the numbering of nodes and
// variables.
std::vector<pugi::xml_node> element_children(pugi::xml_node node) {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) children.push_back(child);
    return children;
}

Status load_network_document(const fs::path& file, pugi::xml_document& document) {
    std::error_code ec;
    // A missing network file leaves the document empty, which gives no nodes; the size check runs
    // before any parsing.
    if (!fs::exists(file, ec)) return {};
    if (std::optional<Failure> oversized = refuse_oversized(file))
        return fail("The M-Bus network " + file.string() + " cannot be read (" + oversized->message + ")");
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    if (!parsed) return fail("The M-Bus network " + file.string() + " cannot be read (" + parsed.description() + ")");
    return {};
}

Status compare_network(int product_code, const fs::path& a, const fs::path& b, std::vector<ConfigDifference>& out) {
    // Only product codes that use the M-Bus project file have a network to compare.
    if (!app::uses_project_file(product_code, app::ProjectFile::MBus)) return {};
    pugi::xml_document left_doc, right_doc;
    if (Status loaded = load_network_document(a / mbus::kNetworkFileName, left_doc); !loaded) return loaded;
    if (Status loaded = load_network_document(b / mbus::kNetworkFileName, right_doc); !loaded) return loaded;
    const std::vector<pugi::xml_node> left = element_children(left_doc.document_element());
    const std::vector<pugi::xml_node> right = element_children(right_doc.document_element());
    // Nodes and their variables are matched by position and numbered from 1; a node only one side
    // has is compared with an empty node, so every attribute it has is reported against an empty
    // value.
    for (std::size_t n = 0; n < std::max(left.size(), right.size()); ++n) {
        const pugi::xml_node l = n < left.size() ? left[n] : pugi::xml_node();
        const pugi::xml_node r = n < right.size() ? right[n] : pugi::xml_node();
        const std::string node = "node " + std::to_string(n + 1);
        compare_attributes("M-Bus network", node, l, r, out);
        const std::vector<pugi::xml_node> lv = element_children(l);
        const std::vector<pugi::xml_node> rv = element_children(r);
        for (std::size_t v = 0; v < std::max(lv.size(), rv.size()); ++v)
            compare_attributes("M-Bus network", node + " variable " + std::to_string(v + 1),
                               v < lv.size() ? lv[v] : pugi::xml_node(), v < rv.size() ? rv[v] : pugi::xml_node(), out);
    }
    return {};
}

void compare_fields(const std::string& section, const std::string& entry, const compiler::DumpedFields& left, const compiler::DumpedFields& right,
                    std::vector<ConfigDifference>& out) {
    // Linear lookup of a field by name; the first match wins.
    auto value_of = [](const compiler::DumpedFields& fields, const std::string& name) -> const std::string* {
        for (const auto& [field, value] : fields)
            if (field == name) return &value;
        return nullptr;
    };
    std::vector<std::string> names;
    for (const auto* fields : {&left, &right})
        for (const auto& field : *fields)
            if (std::find(names.begin(), names.end(), field.first) == names.end()) names.push_back(field.first);
    for (const std::string& name : names) {
        const std::string* l = value_of(left, name);
        const std::string* r = value_of(right, name);
        if (l && r && *l == *r) continue;
        out.push_back(make_difference(section, entry, name, l ? *l : "", r ? *r : ""));
    }
}

// Finds an entry by its number rather than its index, so parts with gaps in their numbering still
// line up with each other.
const compiler::DumpedEntry* entry_numbered(const compiler::DumpedPart* part, std::size_t number) {
    if (!part) return nullptr;
    for (const compiler::DumpedEntry& entry : part->entries)
        if (entry.number == number) return &entry;
    return nullptr;
}

void compare_dumps(const compiler::BankDump& left, const compiler::BankDump& right, std::vector<ConfigDifference>& out) {
    // A differing problem or size is reported once, placed as the file name followed by size, with
    // both sizes in bytes.
    if (left.problem != right.problem || left.size != right.size)
        out.push_back(make_difference(left.file, "", "size", std::to_string(left.size) + " bytes",
                                      std::to_string(right.size) + " bytes"));
    for (std::size_t s = 0; s < std::max(left.sections.size(), right.sections.size()); ++s) {
        const compiler::DumpedSection* l = s < left.sections.size() ? &left.sections[s] : nullptr;
        const compiler::DumpedSection* r = s < right.sections.size() ? &right.sections[s] : nullptr;
        // The place takes the right section's name when there is one, otherwise the left's.
        const std::string place = left.file + " " + (r ? r->name : l->name);
        // A section that only one side has is reported as present against absent, and its fields
        // are not compared.
        if (!l || !r) {
            out.push_back(make_difference(place, "", "", l ? "present" : "absent", r ? "present" : "absent"));
            continue;
        }
        compare_fields(place, "", l->fields, r->fields, out);
        for (std::size_t p = 0; p < std::max(l->parts.size(), r->parts.size()); ++p) {
            const compiler::DumpedPart* lp = p < l->parts.size() ? &l->parts[p] : nullptr;
            const compiler::DumpedPart* rp = p < r->parts.size() ? &r->parts[p] : nullptr;
            const std::string part = rp ? rp->name : lp->name;
            // Entries run from 1 up to the larger entry count of the two parts; a number neither
            // side has is skipped, and one only a side has is compared with empty fields.
            const std::size_t entries = std::max(lp ? lp->entry_count : 0, rp ? rp->entry_count : 0);
            for (std::size_t n = 1; n <= entries; ++n) {
                const compiler::DumpedEntry* le = entry_numbered(lp, n);
                const compiler::DumpedEntry* re = entry_numbered(rp, n);
                if (!le && !re) continue;
                compare_fields(place, part + " entry " + std::to_string(n), le ? le->fields : compiler::DumpedFields{},
                               re ? re->fields : compiler::DumpedFields{}, out);
            }
        }
        // The section's note is compared last, under the field name (block).
        if (l->note != r->note) out.push_back(make_difference(place, "", "(block)", l->note, r->note));
    }
}

}  // namespace

Result<std::vector<ConfigDifference>> compare_with_bank_files(int product_code, const fs::path& project) {
    // The model check comes first, so nothing is built or read for a project of another model.
    if (Status model = app::check_configuration_model(project, product_code); !model) return model.failure();
    const app::ProjectFiles files(product_code, project);
    if (!compiler::recipe_for(product_code))
        return fail("No compile recipe for product code " + std::to_string(product_code));
    const auto built = compiler::build_bank_files(product_code, files);
    if (!built) return built.failure();
    const auto parameters = compiler::ParameterSource::load(files.parameter_file());
    if (!parameters) return parameters.failure();
    // Whether the SNMP map is variable comes from the parameter file and is passed to both dumps,
    // so old and new bytes are decoded alike.
    const bool variable_map = compiler::snmp_map_variable(compiler::recipe_for(product_code)->snmp_map, *parameters);

    std::vector<ConfigDifference> differences;
    for (const compiler::BankFile& bank : *built) {
        const fs::path path = files.bin() / bank.name;
        std::error_code ec;
        // A bank file missing from the bin folder is one difference, absent against the built size
        // in bytes.
        if (!fs::is_regular_file(path, ec)) {
            differences.push_back(make_difference(bank.name, "", "", "absent", std::to_string(bank.bytes.size()) + " bytes"));
            continue;
        }
        const Result<std::string> text = read_whole_file(path);
        if (!text) return text.failure();
        const std::vector<std::uint8_t> old_bytes(text->begin(), text->end());
        // Identical bytes skip the decoding.
        if (old_bytes == bank.bytes) continue;
        const auto old_dump = compiler::dump_bank_file(product_code, variable_map, bank.name, old_bytes);
        const auto new_dump = compiler::dump_bank_file(product_code, variable_map, bank.name, bank.bytes);
        if (!old_dump) return old_dump.failure();
        if (!new_dump) return new_dump.failure();
        const std::size_t before = differences.size();
        compare_dumps(*old_dump, *new_dump, differences);
        if (differences.size() == before) {
            // Bytes outside the decoded fields.
            const std::size_t end = std::min(old_bytes.size(), bank.bytes.size());
            // Stops at the first differing byte or at the shorter length: an old file of 4 bytes
            // and a new one of 5 with the same first 4 give at = 4, an empty old value and the new
            // fifth byte in decimal.
            std::size_t at = 0;
            while (at < end && old_bytes[at] == bank.bytes[at]) ++at;
            differences.push_back(make_difference(bank.name, "byte " + std::to_string(at), "",
                                                  at < old_bytes.size() ? std::to_string(old_bytes[at]) : "",
                                                  at < bank.bytes.size() ? std::to_string(bank.bytes[at]) : ""));
        }
    }
    return differences;
}

Result<std::vector<ConfigDifference>> compare_configurations(int product_code, const fs::path& a, const fs::path& b) {
    // Another model's files read as this one's would compare nonsense.
    for (const fs::path* project : {&a, &b})
        if (Status model = app::check_configuration_model(*project, product_code); !model) return model.failure();
    std::vector<ConfigDifference> differences;
    // Sources are compared in this order, and a failure drops the differences found so far.
    if (Status s = compare_parameters(product_code, a, b, differences); !s) return s.failure();
    if (Status s = compare_tables(product_code, a, b, differences); !s) return s.failure();
    if (Status s = compare_network(product_code, a, b, differences); !s) return s.failure();
    return differences;
}

ConfigDifference make_difference(std::string name, std::string row, std::string field, std::string old_value,
                                 std::string new_value) {
    // Joins name, row and field with single spaces, leaving out empty parts: ("grid", "row 3",
    // "address") gives "grid row 3 address", and ("grid", "", "size") gives "grid size".
    std::string place = name;
    for (const std::string* part : {&row, &field})
        if (!part->empty()) place += (place.empty() ? "" : " ") + *part;
    // The separate name, row and field are kept after the joined place.
    return {std::move(place), std::move(old_value), std::move(new_value), std::move(name), std::move(row),
            std::move(field)};
}

std::string difference_line(const ConfigDifference& difference) {
    // Values of a bank dump that are texts come quoted already.
    auto quoted = [](const std::string& value) {
        // A value already wrapped in double quotes is left as it is; any other, an empty one
        // included, is wrapped, so abc prints as "abc".
        return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? value : "\"" + value + "\"";
    };
    return difference.place + ": " + quoted(difference.old_value) + " -> " + quoted(difference.new_value);
}

}  // namespace braidor::project

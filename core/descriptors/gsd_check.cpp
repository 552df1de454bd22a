/*
 * Checks the text of a GSD file against keyword, block, range and length rules, and returns the
 * problems as messages, prefixed with "line n: " where a line is known. Checker::run first takes
 * the reader's own problems, then walk sends each statement either to the top-level keyword map or
 * to the block that is open (PrmText, ExtUserPrmData, Module, SlotDefinition, Unit_Diag_Area),
 * which records texts, parameters, modules, slots and diagnostic areas. The later check_* passes
 * only read these collections and cross-reference them, for example a slot's default module
 * against the module references and against Max_Input_Len. Keywords are compared in lower case
 * throughout. A Checker keeps its collections between calls, and gsd_problems builds a fresh one
 * for each file.
 */
#include "descriptors/gsd_check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "descriptors/gsd_text.h"

namespace braidor::descriptors {
namespace {

// An inclusive range: both low and high are allowed values.
struct Limits {
    std::int64_t low;
    std::int64_t high;
};

// A keyword whose value must be a quoted text of at most `most` characters.
struct TextLimit {
    std::string_view keyword;  // lower case
    std::size_t most;
};
constexpr TextLimit kTextKeywords[] = {
    {"vendor_name", 32},      {"model_name", 32},    {"revision", 32},     {"hardware_release", 32},
    {"software_release", 32}, {"ordernumber", 32},   {"implementation_type", 32},
    {"info_text", 256},       {"bitmap_device", 8},  {"bitmap_sf", 8},     {"bitmap_diag", 8},
};

struct NumberLimit {
    std::string_view keyword;  // lower case
    Limits range;
};
// Number keywords and their inclusive ranges; a range with equal ends, such as GSD_Revision {5, 5}
// or Protocol_Ident {0, 0}, admits that one value only.
constexpr NumberLimit kNumberKeywords[] = {
    {"gsd_revision", {5, 5}},           {"ident_number", {0, 0xFFFF}},      {"protocol_ident", {0, 0}},
    {"station_type", {0, 0}},           {"fms_supp", {0, 1}},               {"redundancy", {0, 1}},
    {"repeater_ctrl_sig", {0, 2}},      {"24v_pins", {0, 2}},               {"freeze_mode_supp", {0, 1}},
    {"sync_mode_supp", {0, 1}},         {"fail_safe", {0, 1}},              {"auto_baud_supp", {0, 1}},
    {"set_slave_add_supp", {0, 1}},     {"min_slave_intervall", {1, 0xFFFF}}, {"modular_station", {0, 1}},
    {"max_module", {0, 244}},           {"modul_offset", {0, 244}},         {"max_input_len", {0, 244}},
    {"max_output_len", {0, 244}},       {"max_data_len", {0, 488}},         {"max_diag_data_len", {6, 244}},
    {"wd_base_1ms_supp", {0, 1}},       {"publisher_supp", {0, 1}},         {"max_user_prm_data_len", {0, 237}},
    {"user_prm_data_len", {0, 237}},
};

// Mixed case as written in a file; keyword() lowers the name before it looks it up.
constexpr std::string_view kMandatory[] = {
    "GSD_Revision",     "Vendor_Name",      "Model_Name",          "Revision",          "Ident_Number",
    "Protocol_Ident",   "Station_Type",     "Hardware_Release",    "Software_Release",  "Min_Slave_Intervall",
    "Max_Diag_Data_Len", "Slave_Family",
};

// Each rate r forms the keyword names "r_supp" and "MaxTsdr_r", which are lowered before lookup,
// so "1.5M" matches "1.5m_supp".
constexpr std::string_view kBaudRates[] = {"9.6", "19.2", "31.25", "45.45", "93.75",
                                           "187.5", "500", "1.5M", "3M", "6M", "12M"};

// The limit for module, slot, parameter and text names, and for Slave_Family sub-families.
constexpr std::size_t kNameLength = 32;

struct ParameterType {
    std::string_view name;  // lower case
    Limits range;
};
// The value ranges of the named parameter types; Bit(n) and BitArea(a-b) are worked out in
// parameter_type instead.
constexpr ParameterType kParameterTypes[] = {
    {"unsigned8", {0, 0xFF}},          {"unsigned16", {0, 0xFFFF}},           {"unsigned32", {0, 0xFFFFFFFF}},
    {"signed8", {-128, 127}},          {"signed16", {-32768, 32767}},         {"signed32", {-2147483648LL, 2147483647}},
};

// line is where the block opens; default_value comes from the type line and stays empty when that
// line is unreadable; text_ref_line is where Prm_Text_Ref stands, for messages about it.
struct ExtParameter {
    int line = 0;
    std::optional<std::int64_t> default_value;
    int text_ref_line = 0;
    std::optional<std::int64_t> text_ref;
    bool has_type = false;
};

// input and output are byte sums over the configuration identifiers. valid is false when the bytes
// are unreadable or decoding stopped, and then the limit checks skip the module. reference comes
// from the first line without a value.
struct Module {
    int line = 0;
    std::int64_t input = 0;
    std::int64_t output = 0;
    bool valid = false;
    std::optional<std::int64_t> reference;
};

// allowed is the set of module references that the slot accepts.
struct Slot {
    int line = 0;
    std::int64_t number = 0;
    std::int64_t default_module = 0;
    GsdValueSet allowed;
};

class Checker {
public:
    // The passes run in this order because each check_* pass reads what walk has collected from
    // the whole file.
    std::vector<std::string> run(std::string_view bytes) {
        GsdText text = read_gsd_text(bytes);
        problems_ = std::move(text.problems);
        walk(text.statements);
        check_keywords();
        check_modules();
        check_parameters();
        check_diagnostics();
        return std::move(problems_);
    }

private:
    void problem(int line, const std::string& text) {
        problems_.push_back(line > 0 ? "line " + std::to_string(line) + ": " + text : text);
    }

    // ---- blocks -------------------------------------------------------

    enum class Block { none, prm_text, ext_user_prm_data, module, slot_definition, unit_diag_area };

    // The closing keyword that walk expects for each block; Block::none has none.
    static std::string_view block_end(Block block) {
        switch (block) {
        case Block::prm_text: return "EndPrmText";
        case Block::ext_user_prm_data: return "EndExtUserPrmData";
        case Block::module: return "EndModule";
        case Block::slot_definition: return "EndSlotDefinition";
        case Block::unit_diag_area: return "Unit_Diag_Area_End";
        case Block::none: break;
        }
        return {};
    }

    // key is already in lower case, so the literals are lower case too.
    static Block block_start(const std::string& keyword) {
        if (keyword == "prmtext") return Block::prm_text;
        if (keyword == "extuserprmdata") return Block::ext_user_prm_data;
        if (keyword == "module") return Block::module;
        if (keyword == "slotdefinition") return Block::slot_definition;
        if (keyword == "unit_diag_area") return Block::unit_diag_area;
        return Block::none;
    }

    // Only the end keyword of the open block closes it; any other "End..." line inside a block is
    // handled as a line of that block. A block opened inside another is reported, then replaces
    // it, and the outer block needs no end of its own any more.
    void walk(const std::vector<GsdStatement>& statements) {
        Block block = Block::none;
        int block_line = 0;
        std::int64_t block_number = 0;  // PrmText or ExtUserPrmData number
        bool first_in_block = false;
        for (const GsdStatement& s : statements) {
            const std::string key = gsd_lower(s.keyword);
            // This comparison comes before block_start, so a keyword that ends the open block is
            // never taken as a new block.
            if (block != Block::none && key == gsd_lower(block_end(block))) {
                block = Block::none;
                continue;
            }
            const Block starts = block_start(key);
            if (starts != Block::none) {
                if (block != Block::none) {
                    problem(s.line, s.keyword + " inside the block from line " + std::to_string(block_line) +
                                        ", which " + std::string(block_end(block)) + " has not closed");
                }
                block = starts;
                block_line = s.line;
                first_in_block = true;
                block_number = open_block(starts, s);
                continue;
            }
            // Outside any block, every keyword that begins with "end" counts as a stray closing
            // line, as does Unit_Diag_Area_End.
            if (block == Block::none) {
                if (key.rfind("end", 0) == 0 || key == "unit_diag_area_end")
                    problem(s.line, s.keyword + " closes no block");
                else
                    top_level(s, key);
                continue;
            }
            // first_in_block lets in_block tell the block's first line, which carries the type of
            // ExtUserPrmData or the reference of a Module.
            in_block(block, block_number, s, key, first_in_block);
            first_in_block = false;
        }
        if (block != Block::none)
            problem(block_line, "the block is not closed by " + std::string(block_end(block)));
    }

    // Records the block's head and returns the number under which in_block files the block's
    // lines; -1 stands for an unreadable number.
    std::int64_t open_block(Block block, const GsdStatement& s) {
        switch (block) {
        case Block::prm_text: {
            const auto n = gsd_number(s.value);
            // On a repeated number the first emplace stands, so the Text lines of both blocks go
            // into one set.
            if (!n || *n > 0xFFFF) problem(s.line, "PrmText needs a reference number");
            else if (!prm_texts_.emplace(*n, std::set<std::int64_t>{}).second)
                problem(s.line, "PrmText " + std::to_string(*n) + " is defined twice");
            return n.value_or(-1);
        }
        case Block::ext_user_prm_data: {
            // The value is "n \"name\"": the number ends at the first blank, tab or quote, and the
            // quoted name follows.
            const std::size_t blank = s.value.find_first_of(" \t\"");
            const auto n = gsd_number(std::string_view(s.value).substr(0, blank));
            const auto name = blank == std::string::npos ? std::nullopt : gsd_leading_text(std::string_view(s.value).substr(blank));
            if (!n || *n > 0xFFFF) problem(s.line, "ExtUserPrmData needs a reference number");
            if (!name) problem(s.line, "ExtUserPrmData needs a quoted name");
            else if (name->size() > kNameLength) problem(s.line, "the parameter name is longer than 32 characters");
            ExtParameter parameter;
            parameter.line = s.line;
            // A duplicate keeps the first block's record, so a second block's lines change that
            // same record.
            if (n && !ext_parameters_.emplace(*n, parameter).second)
                problem(s.line, "ExtUserPrmData " + std::to_string(*n) + " is defined twice");
            return n.value_or(-1);
        }
        case Block::module:
            open_module(s);
            return 0;
        case Block::unit_diag_area: {
            const auto bits = gsd_split(s.value, '-');
            const auto first = bits.size() == 2 ? gsd_number(bits[0]) : std::nullopt;
            const auto last = bits.size() == 2 ? gsd_number(bits[1]) : std::nullopt;
            // The span holds last - first + 1 bits, so "24-39" (16 bits) passes and "24-40" is
            // refused.
            if (!first || !last || *first > *last || *last - *first > 15) {
                problem(s.line, "Unit_Diag_Area needs a first and last bit, at most 16 bits apart");
                // last -1 below first 0 marks an unreadable area; the Value check and
                // check_diagnostics skip such areas.
                diag_areas_.push_back({s.line, 0, -1});
            } else {
                diag_areas_.push_back({s.line, *first, *last});
            }
            return 0;
        }
        case Block::slot_definition:
        case Block::none:
            break;
        }
        return 0;
    }

    // The value is a quoted name followed by comma-separated configuration bytes. The module is
    // always appended, because lines inside the block write to modules_.back().
    void open_module(const GsdStatement& s) {
        Module module;
        module.line = s.line;
        std::string_view rest;
        const auto name = gsd_leading_text(s.value, &rest);
        if (!name) problem(s.line, "the module needs a quoted name");
        else if (name->size() > kNameLength) problem(s.line, "the module name \"" + *name + "\" is longer than 32 characters");
        std::vector<std::int64_t> bytes;
        // An empty byte list counts as unreadable as well.
        bool readable = !rest.empty();
        for (std::string_view part : gsd_split(rest, ',')) {
            const auto byte = gsd_number(part);
            if (!byte || *byte > 0xFF) readable = false;
            else bytes.push_back(*byte);
        }
        if (!readable) problem(s.line, "the module's configuration bytes are not a list of bytes");
        else module.valid = decode_identifier(bytes, module);
        modules_.push_back(module);
    }

    // Adds up the input and output bytes of the configuration identifiers.
    bool decode_identifier(const std::vector<std::int64_t>& bytes, Module& module) {
        std::size_t i = 0;
        const auto length_of = [](std::int64_t byte, int length_bits) {
            // For a length byte of a special identifier the mask is 0x3F: 0x07 gives 8 bytes, and
            // 0x43 gives (3 + 1) * 2 = 8.
            const std::int64_t units = (byte & ((1 << length_bits) - 1)) + 1;
            return (byte & 0x40) ? 2 * units : units;
        };
        while (i < bytes.size()) {
            const std::int64_t head = bytes[i++];
            if (head & 0x30) {
                const std::int64_t length = length_of(head, 4);
                if (head & 0x10) module.input += length;
                if (head & 0x20) module.output += length;
                continue;
            }
            const std::int64_t vendor_bytes = head & 0x0F;
            // 15 is refused; any other count from 0 to 14 is skipped over below.
            if (vendor_bytes == 15) {
                problem(module.line, "a special identifier announces 15 manufacturer bytes");
                return false;
            }
            const bool output = head & 0x80;
            const bool input = head & 0x40;
            // The order here, output length byte before input length byte, matches the order in
            // which the bytes follow the head. Example: 0xC0, 0x01, 0x43 gives 2 output bytes and
            // 8 input bytes.
            for (const bool is_output : {true, false}) {
                if (is_output ? !output : !input) continue;
                if (i >= bytes.size()) {
                    problem(module.line, "a special identifier lacks its length byte");
                    return false;
                }
                (is_output ? module.output : module.input) += length_of(bytes[i++], 6);
            }
            // The sums already added stay on the module, but valid is set false, so no limit check
            // reads them.
            if (i + vendor_bytes > bytes.size()) {
                problem(module.line, "a special identifier lacks its manufacturer bytes");
                return false;
            }
            i += vendor_bytes;
        }
        return true;
    }

    // Checks one line inside the open block. block_number is the value open_block returned, and
    // first is true only for the block's first line after its head.
    void in_block(Block block, std::int64_t block_number, const GsdStatement& s, const std::string& key, bool first) {
        switch (block) {
        case Block::prm_text: {
            const auto value = indexed(key, "text");
            const auto text = gsd_leading_text(s.value);
            if (!value || !s.has_value || !text) {
                problem(s.line, "PrmText holds Text(n) = \"text\" lines only");
                return;
            }
            if (text->size() > kNameLength) problem(s.line, "the text \"" + *text + "\" is longer than 32 characters");
            // operator[] makes a set for the number if open_block did not record one.
            if (!prm_texts_[block_number].insert(*value).second)
                problem(s.line, "Text(" + std::to_string(*value) + ") is defined twice");
            return;
        }
        case Block::ext_user_prm_data: {
            ExtParameter& parameter = ext_parameters_[block_number];
            // A first line without a value carries its whole text in the keyword and is taken as
            // the type line. has_type is set even when that line is unreadable, so the only
            // problem then is the one parameter_type reports.
            if (first && !s.has_value) {
                parameter.has_type = true;
                parameter.default_value = parameter_type(s);
                return;
            }
            if (key == "prm_text_ref") {
                parameter.text_ref_line = s.line;
                parameter.text_ref = gsd_number(s.value);
                if (!parameter.text_ref) problem(s.line, "Prm_Text_Ref needs a number");
                return;
            }
            // These two keywords are accepted without any check of their values.
            if (key == "changeable" || key == "visible") return;
            problem(s.line, s.keyword + " does not belong in ExtUserPrmData");
            return;
        }
        case Block::module: {
            Module& module = modules_.back();
            if (first && !s.has_value) {
                // The reference is read from the keyword, because a line without a value carries
                // its text there.
                module.reference = gsd_number(s.keyword);
                if (!module.reference) problem(s.line, "the module reference \"" + s.keyword + "\" is not a number");
                return;
            }
            return;  // module parameters and texts are not checked here
        }
        case Block::slot_definition:
            slot(s, key);
            return;
        case Block::unit_diag_area: {
            const auto value = indexed(key, "value");
            const auto text = gsd_leading_text(s.value);
            if (!value || !s.has_value || !text) {
                problem(s.line, "Unit_Diag_Area holds Value(n) = \"text\" lines only");
                return;
            }
            if (text->size() > kNameLength) problem(s.line, "the text \"" + *text + "\" is longer than 32 characters");
            DiagArea& area = diag_areas_.back();
            // A span of n bits holds values below 2^n. For bits 24-27 (4 bits) Value(15) fits and
            // Value(16) is reported.
            if (area.last >= area.first && *value >= (std::int64_t{1} << (area.last - area.first + 1)))
                problem(s.line, "Value(" + std::to_string(*value) + ") does not fit in bits " +
                                    std::to_string(area.first) + " to " + std::to_string(area.last));
            return;
        }
        case Block::none:
            return;
        }
    }

    // The n of "name(n)" (key in lower case).
    static std::optional<std::int64_t> indexed(const std::string& key, std::string_view name) {
        // Needs both the prefix "name(" and a final ")". Example: "text(12)" with "text" gives 12,
        // and "text12" gives nothing.
        if (key.rfind(std::string(name) + "(", 0) != 0 || key.back() != ')') return std::nullopt;
        return gsd_number(std::string_view(key).substr(name.size() + 1, key.size() - name.size() - 2));
    }

    // "Unsigned8 0 0-32", "Bit(1) 0 0-1", "BitArea(0-3) 2 0-15": the default value.
    std::optional<std::int64_t> parameter_type(const GsdStatement& s) {
        // Only spaces separate the words here; empty words from repeated spaces are dropped.
        const auto words = gsd_split(s.keyword, ' ');
        std::vector<std::string_view> parts;
        for (std::string_view w : words)
            if (!w.empty()) parts.push_back(w);
        if (parts.size() != 3) {
            problem(s.line, "the parameter type line needs a type, a default value and the allowed values");
            return std::nullopt;
        }
        const std::string type = gsd_lower(parts[0]);
        std::optional<Limits> range;
        for (const ParameterType& t : kParameterTypes)
            if (type == t.name) range = t.range;
        if (!range) {
            // Bit(n) with n from 0 to 7 ranges over 0 to 1. BitArea(a-b) with a <= b <= 7 ranges
            // over 0 to 2^(b-a+1) - 1, so BitArea(0-3) allows 0 to 15.
            if (const auto bit = indexed(type, "bit"); bit && *bit <= 7) range = Limits{0, 1};
            else if (type.rfind("bitarea(", 0) == 0 && type.back() == ')') {
                // Offset 8 skips "bitarea(", and the length drops the final ")" as well.
                const auto ends = gsd_split(std::string_view(type).substr(8, type.size() - 9), '-');
                const auto first = ends.size() == 2 ? gsd_number(ends[0]) : std::nullopt;
                const auto last = ends.size() == 2 ? gsd_number(ends[1]) : std::nullopt;
                if (first && last && *first <= *last && *last <= 7)
                    range = Limits{0, (std::int64_t{1} << (*last - *first + 1)) - 1};
            }
        }
        if (!range) {
            problem(s.line, "unknown parameter type \"" + std::string(parts[0]) + "\"");
            return std::nullopt;
        }
        const auto default_value = gsd_signed_number(parts[1]);
        const auto allowed = gsd_value_set(parts[2]);
        if (!default_value || !allowed) {
            problem(s.line, "the default value or the allowed values cannot be read");
            return std::nullopt;
        }
        // The allowed set must lie wholly in the type's range: Unsigned8 with 0-300 is reported.
        if (allowed->low < range->low || allowed->high > range->high)
            problem(s.line, "the allowed values exceed the range of " + std::string(parts[0]));
        if (!allowed->contains(*default_value)) problem(s.line, "the default value is not among the allowed values");
        // The default is still returned after a range problem, so check_parameters can look up its
        // PrmText entry.
        return default_value;
    }

    // Reads Slot(n) = "name" default allowed, where the two words after the name are a module
    // reference and a value set of references.
    void slot(const GsdStatement& s, const std::string& key) {
        const auto n = indexed(key, "slot");
        std::string_view rest;
        const auto name = s.has_value ? gsd_leading_text(s.value, &rest) : std::nullopt;
        if (!n || !name) {
            problem(s.line, "SlotDefinition holds Slot(n) = \"name\" default allowed lines only");
            return;
        }
        if (name->size() > kNameLength) problem(s.line, "the slot name \"" + *name + "\" is longer than 32 characters");
        std::vector<std::string_view> words;
        for (std::string_view w : gsd_split(rest, ' '))
            if (!w.empty()) words.push_back(w);
        const auto default_module = words.size() == 2 ? gsd_number(words[0]) : std::nullopt;
        const auto allowed = words.size() == 2 ? gsd_value_set(words[1]) : std::nullopt;
        if (!default_module || !allowed) {
            problem(s.line, "the slot needs a default module and its allowed modules");
            return;
        }
        // A duplicate slot is reported but still appended, so it still counts toward Max_Module
        // and the default-module byte sums.
        for (const Slot& other : slots_)
            if (other.number == *n) problem(s.line, "Slot(" + std::to_string(*n) + ") is defined twice");
        slots_.push_back({s.line, *n, *default_module, *allowed});
    }

    void top_level(const GsdStatement& s, const std::string& key) {
        if (!s.has_value) {
            problem(s.line, "\"" + s.keyword + "\" is not a keyword line");
            return;
        }
        // On a repeated keyword the first statement stays in the map, and all later checks read
        // that one.
        if (!keywords_.emplace(key, s).second) problem(s.line, s.keyword + " is given twice");
    }

    // ---- keywords -----------------------------------------------------

    const GsdStatement* keyword(std::string_view name) const {
        const auto found = keywords_.find(gsd_lower(name));
        return found == keywords_.end() ? nullptr : &found->second;
    }

    std::optional<std::int64_t> keyword_number(std::string_view name) const {
        const GsdStatement* s = keyword(name);
        return s ? gsd_number(s->value) : std::nullopt;
    }

    // Covers presence, text lengths, number ranges, baud rates and Slave_Family. Each check looks
    // at a keyword only when it is present, so a missing one is reported only by the mandatory
    // list.
    void check_keywords() {
        for (std::string_view name : kMandatory)
            if (!keyword(name)) problem(0, "the mandatory keyword " + std::string(name) + " is missing");
        for (const TextLimit& limit : kTextKeywords) {
            const GsdStatement* s = keyword(limit.keyword);
            if (!s) continue;
            const auto text = gsd_leading_text(s->value);
            if (!text) problem(s->line, s->keyword + " needs a quoted text");
            else if (text->size() > limit.most)
                problem(s->line, s->keyword + " is longer than " + std::to_string(limit.most) + " characters");
        }
        for (const NumberLimit& limit : kNumberKeywords) {
            const GsdStatement* s = keyword(limit.keyword);
            if (!s) continue;
            const auto value = gsd_number(s->value);
            // An unreadable number is reported with the same range message as one out of range.
            if (!value || *value < limit.range.low || *value > limit.range.high)
                problem(s->line, s->keyword + " must be a number from " + std::to_string(limit.range.low) + " to " +
                                     std::to_string(limit.range.high));
        }
        bool any_rate = false;
        for (std::string_view rate : kBaudRates) {
            const auto supported = keyword_number(std::string(rate) + "_supp");
            // A rate counts as supported only when its _supp value reads as 1; 0, a missing
            // keyword or an unreadable value all skip it.
            if (!supported || *supported != 1) continue;
            any_rate = true;
            const GsdStatement* tsdr = keyword("MaxTsdr_" + std::string(rate));
            const auto value = tsdr ? gsd_number(tsdr->value) : std::nullopt;
            if (!value || *value < 1 || *value > 0xFFFF)
                problem(keyword(std::string(rate) + "_supp")->line,
                        "a supported baud rate needs its MaxTsdr_" + std::string(rate) + " from 1 to 65535");
        }
        if (!any_rate) problem(0, "no baud rate is supported");
        if (const GsdStatement* family = keyword("slave_family")) check_family(*family);
    }

    void check_family(const GsdStatement& s) {
        // The value has the form "main@sub@sub". A value without '@' is checked as a main family
        // alone.
        const auto parts = gsd_split(s.value, '@');
        const auto main_family = gsd_number(parts.front());
        if (!main_family || *main_family > 12) problem(s.line, "Slave_Family must begin with a main family 0 to 12");
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (parts[i].empty() || parts[i].size() > kNameLength)
                problem(s.line, "a sub-family of Slave_Family is empty or longer than 32 characters");
    }

    // ---- modules and slots --------------------------------------------

    void check_modules() {
        // A missing or unreadable Modular_Station counts as 0, that is, not modular.
        const bool modular = keyword_number("Modular_Station").value_or(0) == 1;
        const auto max_module = keyword_number("Max_Module");
        const auto max_input = keyword_number("Max_Input_Len");
        const auto max_output = keyword_number("Max_Output_Len");
        const auto max_data = keyword_number("Max_Data_Len");
        if (modular) {
            for (std::string_view name : {"Max_Module", "Max_Input_Len", "Max_Output_Len"})
                if (!keyword(name)) problem(keyword("Modular_Station")->line, "Modular_Station=1 requires " + std::string(name));
        }
        // A non-modular station may still define one module, or none.
        if (!modular && modules_.size() > 1) problem(0, "a station that is not modular defines more than one module");
        std::set<std::int64_t> references;
        for (const Module& module : modules_) {
            // Modules without a reference take no part in this duplicate test and cannot be named
            // by slots.
            if (module.reference && !references.insert(*module.reference).second)
                problem(module.line, "the module reference " + std::to_string(*module.reference) + " is used twice");
            // Invalid modules are still kept as references above, so slots may name them.
            if (!module.valid) continue;
            if (max_input && module.input > *max_input)
                problem(module.line, "the module's " + std::to_string(module.input) +
                                         " input bytes exceed Max_Input_Len " + std::to_string(*max_input));
            if (max_output && module.output > *max_output)
                problem(module.line, "the module's " + std::to_string(module.output) +
                                         " output bytes exceed Max_Output_Len " + std::to_string(*max_output));
            if (max_data && module.input + module.output > *max_data)
                problem(module.line, "the module's bytes exceed Max_Data_Len " + std::to_string(*max_data));
        }
        if (slots_.empty()) return;
        // Each slot counts once here, duplicates included; the message stands at the last slot's
        // line.
        if (max_module && static_cast<std::int64_t>(slots_.size()) > *max_module)
            problem(slots_.back().line, std::to_string(slots_.size()) + " slots exceed Max_Module " +
                                            std::to_string(*max_module));
        std::int64_t input = 0, output = 0;
        for (const Slot& slot : slots_) {
            // The first module with that reference is used. A module with no reference never
            // matches, since an empty optional never equals a number.
            const auto module = std::find_if(modules_.begin(), modules_.end(),
                                             [&](const Module& m) { return m.reference == slot.default_module; });
            if (module == modules_.end()) {
                problem(slot.line, "the default module " + std::to_string(slot.default_module) + " is not defined");
                // A slot with an unknown default module adds no bytes, and its allowed list is not
                // checked.
                continue;
            }
            input += module->input;
            output += module->output;
            for (std::int64_t allowed : slot.allowed.values())
                if (!references.count(allowed))
                    problem(slot.line, "the allowed module " + std::to_string(allowed) + " is not defined");
            if (!slot.allowed.contains(slot.default_module))
                problem(slot.line, "the default module is not among the allowed modules");
        }
        // The sums assume each slot holds its default module. Example: defaults of 4 and 8 input
        // bytes with Max_Input_Len 10 give 12 and are reported.
        if (max_input && input > *max_input)
            problem(0, "the slots' default modules carry " + std::to_string(input) + " input bytes, more than Max_Input_Len");
        if (max_output && output > *max_output)
            problem(0, "the slots' default modules carry " + std::to_string(output) + " output bytes, more than Max_Output_Len");
        if (max_data && input + output > *max_data)
            problem(0, "the slots' default modules carry more bytes than Max_Data_Len");
    }

    // ---- parameters ---------------------------------------------------

    void check_parameters() {
        // Goes through ExtUserPrmData in ascending number order, not in file order.
        for (const auto& [n, parameter] : ext_parameters_) {
            if (!parameter.has_type) problem(parameter.line, "ExtUserPrmData " + std::to_string(n) + " has no type line");
            if (!parameter.text_ref) continue;
            const auto texts = prm_texts_.find(*parameter.text_ref);
            if (texts == prm_texts_.end())
                problem(parameter.text_ref_line, "Prm_Text_Ref " + std::to_string(*parameter.text_ref) + " names no PrmText");
            else if (parameter.default_value && !texts->second.count(*parameter.default_value))
                problem(parameter.text_ref_line, "the default value has no text in PrmText " + std::to_string(*parameter.text_ref));
        }
        const auto length = keyword_number("Max_User_Prm_Data_Len");
        // Walks keywords in the map's order of lower-case keys, so these problems come in that
        // order rather than by line.
        for (const auto& [key, s] : keywords_) {
            if (const auto offset = indexed(key, "ext_user_prm_data_const")) {
                std::size_t count = 0;
                bool readable = true;
                for (std::string_view part : gsd_split(s.value, ',')) {
                    const auto byte = gsd_number(part);
                    // Every part is counted, readable or not, so count is the full length of the
                    // list.
                    readable = readable && byte && *byte <= 0xFF;
                    ++count;
                }
                if (!readable) problem(s.line, s.keyword + " is not a list of bytes");
                else if (!length || *offset + static_cast<std::int64_t>(count) > *length)
                    problem(s.line, s.keyword + " reaches beyond Max_User_Prm_Data_Len");
            } else if (const auto ref_offset = indexed(key, "ext_user_prm_data_ref")) {
                const auto n = gsd_number(s.value);
                if (!n || !ext_parameters_.count(*n)) problem(s.line, s.keyword + " names no ExtUserPrmData");
                // Only the byte at the offset must lie within the length; the width of the named
                // parameter is not compared.
                if (!length || *ref_offset >= *length) problem(s.line, s.keyword + " lies beyond Max_User_Prm_Data_Len");
            }
        }
    }

    // ---- diagnostics --------------------------------------------------

    void check_diagnostics() {
        // Max_Diag_Data_Len bytes hold 8 times as many bits, numbered from 0. With 6 bytes, bits 0
        // to 47: an area 40-47 passes, while 48-55 is reported.
        const auto length = keyword_number("Max_Diag_Data_Len");
        for (const DiagArea& area : diag_areas_)
            if (area.last >= area.first && length && area.last >= 8 * *length)
                problem(area.line, "Unit_Diag_Area reaches beyond Max_Diag_Data_Len");
    }

    // Bit numbers of a Unit_Diag_Area block; last -1 marks an area whose head was unreadable.
    struct DiagArea {
        int line;
        std::int64_t first;
        std::int64_t last;
    };

    // Problems in order of finding: the reader's first, then walk's by line, then each check pass
    // in turn.
    std::vector<std::string> problems_;
    // Lower-case keyword to its first top-level statement.
    std::map<std::string, GsdStatement> keywords_;
    // PrmText number to the indices of its Text(n) lines.
    std::map<std::int64_t, std::set<std::int64_t>> prm_texts_;
    // ExtUserPrmData number to what its block declared.
    std::map<std::int64_t, ExtParameter> ext_parameters_;
    // Modules in file order; the last one is the block now open.
    std::vector<Module> modules_;
    std::vector<Slot> slots_;
    // One entry per Unit_Diag_Area block; the last one is the block now open.
    std::vector<DiagArea> diag_areas_;
};

}  // namespace

// A new Checker per call, so collections from an earlier file never carry over.
std::vector<std::string> gsd_problems(std::string_view bytes) { return Checker().run(bytes); }

}  // namespace braidor::descriptors

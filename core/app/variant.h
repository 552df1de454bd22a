#pragma once
// The variant table: what each product code is called and which steps its
// main window offers. The product code is a run-time value here; only the two
// executables bind one at build time.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace braidor::app {

// The step buttons of the main window.
enum class Step {
    New,
    Open,
    PrmGen,
    CreateBin,
    ProfinetXml,
    ProfibusGsd,
    CanRecFrame,
    CanSendFrame,
    CanRecInfo,
    CanSendInfo,
    DNetNet,
    DNetOffset,
    ModMSetAccess,
    J1939RecFrame,
    J1939SendFrame,
    NmeaRecFrame,
    NmeaSendFrame,
    SdoServerCanopen,
    SdoClientCanopen,
    PdoCanopen,
    NodeGuardCanopen,
    ReStartDevicesCanopen,
    CanopenEds,
    MBus,
    DmxDefault,
    SnmpTrap,
    SnmpMib,
    ScanDecode,
};

struct StepInfo {
    Step step;
    std::string_view control;        // control name, e.g. "Btn_New"
    int caption_text;                // UI text number of the caption, -1: built-in caption
    std::string_view fixed_caption;  // the caption when it is not taken from the table
    bool needs_configuration;        // refused with "Error! Project not Valid" without one
};

std::span<const StepInfo> all_steps();
const StepInfo& step_info(Step step);

// One row of the step column: a button at left 80 and an optional second
// button at left 258.
struct StepRow {
    Step first;
    std::optional<Step> second;
};

struct Variant {
    int product_code = -1;
    std::string_view software_code;
    std::string_view description;
    std::string_view title_name;
    std::string_view hardware_code;  // fragment of the "new version" link
    std::string_view version;
    std::string_view document_code;
    std::string_view company;

    bool known() const { return !software_code.empty(); }
    // Company, " - Braidor ", software code, " - ", title name and one blank;
    // empty for a product code outside the table.
    std::string window_title() const;
    // Private-label variants hide the maker's logo and product link.
    bool private_label() const { return product_code == 1018 || product_code == 2004; }
    // The step column: rows 1 and 2 are the same for every variant.
    std::vector<StepRow> step_rows() const;
    bool shows_step(Step step) const;
    // The maker's product page, carrying frompg = software code; empty for
    // private-label variants and product codes outside the table.
    std::string product_page_address() const;
};

// The maker's web address that the main window's product link shows.
inline constexpr std::string_view kMakerWebAddress = "www.quorvane.com";

// The variant of a product code; a code outside the table gives a variant
// with that code and empty identity strings.
Variant variant_for(int product_code);
bool is_known_product_code(int product_code);
// Every product code of the table, in ascending order.
std::span<const int> product_codes();

}  // namespace braidor::app

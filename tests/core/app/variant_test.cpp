/*
 * Checks the table of product variants and what is derived from it. This covers identity strings
 * and window titles, the layout of the main window's step buttons, and the runner that starts an
 * outside program and waits a bounded time for it. Each layout case gives, for one product code,
 * the number of button rows, the client height and the optional steps shown. The vertical
 * positions of the last button, the separator and the product link then follow from the row count
 * alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/main_layout.h"
#include "app/program_runner.h"
#include "app/variant.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {

TEST(Variants, IdentityStringsAndTitles) {
    // Forty product codes are listed; the set built below checks that no two of them share a
    // software code.
    EXPECT_EQ(product_codes().size(), 40u);
    EXPECT_EQ(variant_for(9).window_title(), "Quorvane - Braidor TK-3130 - PROFINET / Serial ");
    EXPECT_EQ(variant_for(1018).window_title(), "Velmont - Braidor VM-7010 Desktop - Modbus Master / SNMP ");
    EXPECT_EQ(variant_for(2004).window_title(), "Tarnwick Controls - Braidor TW-5520 - PROFINET / Modbus m ");
    EXPECT_EQ(variant_for(2004).hardware_code, "GW-3135");
    EXPECT_EQ(variant_for(2004).document_code, "");
    EXPECT_EQ(variant_for(8).version, "1.512");
    // 99 is not a listed code; variant_for still returns a value, which reports itself as unknown
    // and has an empty title.
    const Variant unknown = variant_for(99);
    EXPECT_FALSE(unknown.known());
    EXPECT_EQ(unknown.window_title(), "");
    std::set<std::string_view> codes;
    for (int code : product_codes()) codes.insert(variant_for(code).software_code);
    EXPECT_EQ(codes.size(), product_codes().size());
}

// One expected layout: the product code, the number of button rows, the client height in pixels
// and the optional steps shown.
struct LayoutCase {
    int product_code;
    int rows;
    int client_height;
    std::vector<Step> shown;  // beyond New/Open/Set Communication/Update Device
};

TEST(MainWindowLayout, StepColumnOfEachVariant) {
    const LayoutCase cases[] = {
        {9, 4, 396, {Step::ProfinetXml}},
        {33, 10, 660,
         {Step::SdoServerCanopen, Step::SdoClientCanopen, Step::PdoCanopen, Step::NodeGuardCanopen,
          Step::ReStartDevicesCanopen, Step::SnmpTrap, Step::SnmpMib, Step::CanopenEds}},
        {2004, 3, 352, {}},
        {3, 4, 396, {Step::ProfinetXml, Step::ProfibusGsd}},
        {0, 6, 484, {Step::CanRecFrame, Step::CanRecInfo, Step::CanSendFrame, Step::CanSendInfo, Step::ProfinetXml}},
        {21, 6, 484, {Step::MBus, Step::SnmpTrap, Step::SnmpMib, Step::ScanDecode}},
        {8, 9, 616,
         {Step::SdoServerCanopen, Step::SdoClientCanopen, Step::PdoCanopen, Step::NodeGuardCanopen,
          Step::ReStartDevicesCanopen, Step::ProfinetXml, Step::CanopenEds}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.product_code);
        const MainWindowLayout layout = main_window_layout(variant_for(c.product_code));
        EXPECT_EQ(layout.shown_rows(), c.rows);
        EXPECT_EQ(layout.client_width, 694);
        // Heights grow by 44 per row: 3 rows give 352, 4 give 396 and 10 give 660, which is 220 +
        // 44 × rows in every case.
        EXPECT_EQ(layout.client_height, c.client_height);
        std::set<Step> expected(c.shown.begin(), c.shown.end());
        // Open, PrmGen and CreateBin are visible for every variant; New is visible for every
        // variant except 2004.
        expected.insert({Step::Open, Step::PrmGen, Step::CreateBin});
        if (c.product_code != 2004) expected.insert(Step::New);
        std::set<Step> shown;
        for (const StepPlacement& b : layout.buttons)
            if (b.at.visible) shown.insert(b.step);
        EXPECT_EQ(shown, expected);
        const Placement bin = layout.button(Step::CreateBin);
        // Rows are 44 pixels apart starting at 112, so in a 4-row variant the CreateBin button is
        // at 112 + 44 × 3 = 244.
        EXPECT_EQ(bin.top, 112 + 44 * (c.rows - 1));
        // The separator sits 51 pixels below the CreateBin button, and the product link 16 pixels
        // below it.
        EXPECT_EQ(layout.separator.top, bin.top + 51);
        EXPECT_EQ(layout.product_link.top, 128 + 44 * (c.rows - 1));
        EXPECT_EQ(layout.product_link.visible, c.product_code != 2004);
    }
    const MainWindowLayout l3 = main_window_layout(variant_for(3));
    // Variant 3 puts ProfibusGsd beside ProfinetXml on the same row, at left 258.
    EXPECT_EQ(l3.button(Step::ProfibusGsd).left, 258);
    EXPECT_EQ(l3.button(Step::ProfibusGsd).top, l3.button(Step::ProfinetXml).top);
    EXPECT_EQ(main_window_layout(variant_for(2004)).button(Step::Open).left, 80);
    EXPECT_EQ(main_window_layout(variant_for(21)).button(Step::ScanDecode).left, 516);
}

TEST(MainWindowLayout, UpdateDeviceIsTheLastRowOfEveryVariant) {
    for (int code : product_codes()) {
        const auto rows = variant_for(code).step_rows();
        ASSERT_FALSE(rows.empty());
        // Each variant's step rows end with CreateBin and number at most ten.
        EXPECT_EQ(rows.back().first, Step::CreateBin) << code;
        EXPECT_LE(rows.size(), 10u) << code;
    }
}

TEST(ProgramRunner, AwaitsTheProgramForABoundedTime) {
    test::ScratchDir dir;
    const auto script = dir / "updater.sh";
    // The script writes its arguments to args.txt next to itself and, when the first argument is
    // "wait", sleeps two seconds before exiting.
    test::write_file(script, "#!/bin/sh\nexec >/dev/null 2>&1\necho \"$@\" > \"$(dirname \"$0\")/args.txt\"\n[ \"$1\" = wait ] && sleep 2\nexit 0\n");
    // owner_all includes execute permission, so the script can be started directly.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ProgramRunner& runner = system_program_runner();
    using std::chrono::milliseconds;
    EXPECT_EQ(runner.start_and_await(script, "-job 'a b'", true, milliseconds(10000)), ProgramRun::finished);
    // The quotes around "a b" do not reach the script; only the words arrive.
    EXPECT_EQ(test::read_file(dir / "args.txt"), "-job a b\n");
    // The script sleeps two seconds but only 50 ms are allowed, so the wait ends as timed_out.
    EXPECT_EQ(runner.start_and_await(script, "wait", true, milliseconds(50)), ProgramRun::timed_out);
    // A path that does not exist is reported as not_started rather than as a finished or timed-out
    // run.
    EXPECT_EQ(runner.start_and_await(dir / "missing.sh", "", true, milliseconds(50)), ProgramRun::not_started);
}

}  // namespace
}  // namespace braidor::app

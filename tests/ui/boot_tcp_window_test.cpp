#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/test_support.h"
#include "ui/ui_test_support.h"
#include "update/boot_tcp_window.h"
#include "update/echo_channel.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

struct BootWindowFixture : ::testing::Test {
    BootWindowFixture() {
        test::test_application();
        session.settings().ip_address = "127.0.0.1";
        EXPECT_TRUE(session.create_configuration("Plant1"));
    }
    // Fills E_IP1 to E_IP4 in order, so the array must hold four entries.
    void type_address(TFBootTCP& window, const char* octets[4]) {
        for (int i = 0; i < 4; ++i)
            child<QLineEdit>(&window, ("E_IP" + std::to_string(i + 1)).c_str())->setText(octets[i]);
    }
    test::ScratchDir home;
    app::Session session{9, home.path()};
};

TEST_F(BootWindowFixture, NextNeedsAFoundDeviceAndLoopbackIsFound) {
    TFBootTCP window(session);
    window.show();
    EXPECT_EQ(window.size(), QSize(350, 233));
    EXPECT_EQ(child<QLabel>(&window, "L_IP_Address")->text(), "Insert the IP Address of GW-3130");
    EXPECT_EQ(child<QLineEdit>(&window, "E_IP4")->text(), "1");

    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(&window, "Btn_Next")->click();
    EXPECT_EQ(refused.text, "Device not found in network");
    EXPECT_FALSE(child<QCheckBox>(&window, "CB_Firmware")->isVisible());

    // 300 is above 255, so the ping is refused with an error text rather than sent.
    const char* bad[4] = {"127", "0", "0", "300"};
    type_address(window, bad);
    child<QPushButton>(&window, "Btn_Ping")->click();
    EXPECT_EQ(child<QLabel>(&window, "LPing")->text(), "Error!!! Check the Ip Address");

    const char* loopback[4] = {"127", "0", "0", "1"};
    type_address(window, loopback);
    if (!update::open_icmp_channel()) GTEST_SKIP() << update::open_icmp_channel().failure().message;
    child<QPushButton>(&window, "Btn_Ping")->click();
    EXPECT_EQ(child<QLabel>(&window, "LPing")->text(), "Device Found!");
    // Cleared so that the check below proves Next itself stores the pinged address.
    session.settings().ip_address.clear();
    child<QPushButton>(&window, "Btn_Next")->click();
    EXPECT_TRUE(child<QCheckBox>(&window, "CB_Firmware")->isVisible());
    EXPECT_FALSE(child<QPushButton>(&window, "Btn_Next")->isVisible());
    EXPECT_EQ(session.settings().ip_address, "127.0.0.1");
}

TEST_F(BootWindowFixture, AMachineThatForbidsPingSaysWhatToChange) {
    TFBootTCP window(session);
    window.set_echo_channel_factory(
        [] { return Result<std::unique_ptr<update::EchoChannel>>(Failure{-1, "Allow ping_group_range"}); });
    window.show();
    test::MessageSeen told;
    test::answer_next_message(told);
    child<QPushButton>(&window, "Btn_Ping")->click();
    EXPECT_EQ(told.text, "Allow ping_group_range");
    EXPECT_EQ(child<QLabel>(&window, "LPing")->text(), "");  // never "Device Not Found!"
    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(&window, "Btn_Next")->click();
    EXPECT_EQ(refused.text, "Device not found in network");
}

TEST_F(BootWindowFixture, PreFillsOnlyAValidLastAddressAndTheDotJumps) {
    // "10.0.0" has only three octets, so it is not a valid address and every field starts at 0.
    session.settings().ip_address = "10.0.0";
    TFBootTCP window(session);
    window.show();
    window.activateWindow();
    // The window must be active so that the key click goes to the focused field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const char* name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"}) EXPECT_EQ(child<QLineEdit>(&window, name)->text(), "0");
    QLineEdit* second = child<QLineEdit>(&window, "E_IP2");
    second->setFocus();
    second->setText("168");
    // The '.' is not typed into the field; it moves focus to the next octet.
    QTest::keyClick(second, '.');
    EXPECT_EQ(second->text(), "168");
    EXPECT_TRUE(child<QLineEdit>(&window, "E_IP3")->hasFocus());
}

TEST_F(BootWindowFixture, ExecuteStartsTheUpdaterAndKeepsRepaintingWhileItRuns) {
    // The script records its working directory and its argument count with the arguments, then
    // sleeps 1 s, so the wait dialog stays up for about a second.
    const fs::path program = home / "Ethernet_Update";
    test::write_file(program, "#!/bin/sh\npwd > \"$(dirname \"$0\")/updater-cwd.txt\"\n"
                              "echo \"$# $@\" > \"$(dirname \"$0\")/updater-args.txt\"\nsleep 1\n");
    // owner_all includes the execute bit, which the script needs to be started.
    fs::permissions(program, fs::perms::owner_all);
    TFBootTCP window(session);
    window.set_echo_channel_factory(
        test::answering_echo_channel);
    window.show();
    const char* address[4] = {"192", "168", "0", "10"};
    type_address(window, address);
    child<QPushButton>(&window, "Btn_Ping")->click();
    EXPECT_EQ(child<QLabel>(&window, "LPing")->text(), "Device Found!");
    // Another address typed after the ping needs a ping of its own.
    QTest::keyClicks(child<QLineEdit>(&window, "E_IP4"), "1");
    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(&window, "Btn_Next")->click();
    EXPECT_EQ(refused.text, "Device not found in network");
    child<QLineEdit>(&window, "E_IP4")->setText("10");
    child<QPushButton>(&window, "Btn_Ping")->click();
    child<QPushButton>(&window, "Btn_Next")->click();
    // Unchecking CB_Read_Firm is what produces <Ope_Read_Back>0</Ope_Read_Back> in the job file
    // checked below.
    child<QCheckBox>(&window, "CB_Read_Firm")->setChecked(false);

    // A 20 ms timer counts ticks while Update runs. Over the 1 s sleep a running event loop gives
    // about 50 ticks, and the test asks for at least 20.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    std::string wait_text;
    bool busy_shown = false;
    test::on_next_modal([&](QWidget* modal) {
        busy_shown = modal->objectName() == "UpdaterWait" && child<QProgressBar>(modal, "PB_Busy")->isVisible();
        wait_text = child<QLabel>(modal, "L_Wait")->text().toStdString();
    });
    child<QPushButton>(&window, "Btn_Update")->click();
    ticker.stop();

    EXPECT_TRUE(busy_shown);
    EXPECT_NE(wait_text.find("Waiting for Ethernet_Update"), std::string::npos) << wait_text;
    EXPECT_GE(ticks, 20);  // the event loop ran throughout the second of waiting
    // "0 \n" means $# was 0 and $@ was empty, so the updater got no arguments.
    EXPECT_EQ(test::read_file(home / "updater-args.txt"), "0 \n");
    // The updater runs in the home directory, where the script, its output files and
    // Ethernet_Update.xml all live.
    EXPECT_EQ(test::read_file(home / "updater-cwd.txt"), home.path().string() + "\n");
    const std::string job = test::read_file(home / "Ethernet_Update.xml");
    EXPECT_NE(job.find("<IP_Address_Dev>192.168.0.10</IP_Address_Dev>"), std::string::npos);
    EXPECT_NE(job.find("<Ope_Read_Back>0</Ope_Read_Back>"), std::string::npos);
    EXPECT_TRUE(child<QPushButton>(&window, "Btn_Update")->isVisible());  // stays on page 2

    // With the script removed, Update must report its full path as missing or not startable.
    fs::remove(program);
    test::MessageSeen missing;
    test::answer_next_message(missing);
    child<QPushButton>(&window, "Btn_Update")->click();
    EXPECT_NE(missing.text.find(program.string() + " is missing or cannot be started"), std::string::npos)
        << missing.text;
}

}  // namespace
}  // namespace braidor::ui

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUdpSocket>

#include "support/test_support.h"
#include "ui/ui_test_support.h"
#include "update/advance_functions_window.h"

namespace braidor::ui {
namespace {
using test::child;

// The poll-state simulator on a free loopback port.
class Simulator {
public:
    // Binding port 0 makes the system pick a free loopback port. The probe is closed again so that
    // the simulator can bind that port. The simulator counts as started only if its first line,
    // read within 5 s, begins with "listening on".
    Simulator() {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        port_ = probe.localPort();
        probe.close();
        process_.start(BRAIDOR_POLL_SIMULATOR, {"--address", "127.0.0.1", "--port", QString::number(port_)});
        started_ = process_.waitForReadyRead(5000) && process_.readLine().startsWith("listening on");
    }
    // Kills and waits for the child so that the simulator does not outlive the test.
    ~Simulator() {
        process_.kill();
        process_.waitForFinished(2000);
    }
    bool started() const { return started_; }
    std::uint16_t port() const { return port_; }

private:
    QProcess process_;
    std::uint16_t port_ = 0;
    bool started_ = false;
};

struct AdvanceFunctionsFixture : ::testing::Test {
    AdvanceFunctionsFixture() {
        test::test_application();
        EXPECT_TRUE(session.create_configuration("Line4"));
        const auto project = session.configuration_path();
        test::write_file(project / "ParGen.xml",
                         "<Par_Gen><PROFINET_IP1>127</PROFINET_IP1><PROFINET_IP2>0</PROFINET_IP2>"
                         "<PROFINET_IP3>0</PROFINET_IP3><PROFINET_IP4>1</PROFINET_IP4></Par_Gen>");
        test::write_file(project / "ModbusM_SetAccess.xml",
                         "<EtherNetIP_to_Modbus><Modbus_Read><row Enable=\"Y\" Slave_ID=\"5\" Type=\"Input Register\" "
                         "Address=\"10\" NPoint=\"4\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" "
                         "Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"Flow\"/></Modbus_Read><Modbus_Write><row Enable=\"Y\" "
                         "Slave_ID=\"6\" Type=\"Coil Status\" Address=\"1\" NPoint=\"1\" PollTime=\"0\" "
                         "OnChange=\"N\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" "
                         "Force_F16=\"N\" Mnemonic=\"Pump\"/></Modbus_Write></EtherNetIP_to_Modbus>");
    }
    // Precondition: the cell must hold an item, because the pointer from item() is used without a
    // check.
    QString cell(TFAdvanceFunctions& window, const char* grid, int row, int column) {
        return child<QTableWidget>(&window, grid)->item(row, column)->text();
    }
    test::ScratchDir home;
    app::Session session{4, home.path()};
};

TEST_F(AdvanceFunctionsFixture, ReadsChangesAndReadsAgainFromTheSimulator) {
    Simulator simulator;
    ASSERT_TRUE(simulator.started());
    TFAdvanceFunctions window(session);
    window.set_ports(0, simulator.port());
    window.show();
    EXPECT_EQ(window.size(), QSize(635, 465));
    EXPECT_FALSE(child<QLabel>(&window, "L_UDP_Status")->isVisible());
    EXPECT_EQ(child<QLineEdit>(&window, "E_IP_Address")->text(), "127.0.0.1");
    EXPECT_EQ(cell(window, "ACG", 0, 3), "Read; Slave ID = 5; Type = Input Register; Address = 10; NPoint = 4; Mnemonic = Flow; ");
    EXPECT_EQ(cell(window, "ACG2", 1, 2), "Write; Slave ID = 6; Type = Coil Status; Address = 1; NPoint = 1; Mnemonic = Pump; ");
    // Row 1023 exists in ACG, so the grid holds at least 1024 rows. Its Write Status column
    // already reads "Enable" before anything is read.
    EXPECT_EQ(cell(window, "ACG", 1023, 2), "Enable");

    child<QPushButton>(&window, "Btn_Read_Status")->click();
    // The flag is set as soon as the request goes out. It is cleared only once the reply has
    // filled column 1, at row 2 for poll 3.
    EXPECT_TRUE(window.waiting_for_reply());
    QTRY_COMPARE_WITH_TIMEOUT(cell(window, "ACG", 2, 1), QString("Enable"), 3000);
    EXPECT_FALSE(window.waiting_for_reply());
    EXPECT_FALSE(child<QLabel>(&window, "L_Reply_Status")->isVisible());

    // Disable poll 3 through the Write Status column and read it back.
    child<QTableWidget>(&window, "ACG")->item(2, 2)->setText("Disable");
    // The write is sent before the read, so the read returns the state that the write just set.
    child<QPushButton>(&window, "Btn_Write_Status")->click();
    child<QPushButton>(&window, "Btn_Read_Status")->click();
    QTRY_COMPARE_WITH_TIMEOUT(cell(window, "ACG", 2, 1), QString("Disable"), 3000);
    EXPECT_EQ(cell(window, "ACG", 1, 1), "Enable");

    // A datagram from another address is not a reply, even in the right shape.
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.2"), 0));
    // The sender is bound to 127.0.0.2. After 300 ms, row 0 still reads "Enable", so a datagram
    // whose source is not the converter's address changes nothing.
    stranger.writeDatagram(QByteArray("\xB0\xFF", 2), QHostAddress::LocalHost, window.bound_port());
    QTest::qWait(300);
    EXPECT_EQ(cell(window, "ACG", 0, 1), "Enable");

    // One poll by number, then the error counters and the transparent mode.
    child<QLineEdit>(&window, "E_B6_NumPoll")->setText("3");
    // Poll number 3 maps to row index 2, the row checked after the read that follows.
    child<QComboBox>(&window, "CB_B6_EnableDisable")->setCurrentIndex(0);
    child<QPushButton>(&window, "Btn_B6_Write")->click();
    child<QPushButton>(&window, "Btn_Read_Status")->click();
    QTRY_COMPARE_WITH_TIMEOUT(cell(window, "ACG", 2, 1), QString("Enable"), 3000);
    child<QPushButton>(&window, "Btn_Read_Errors")->click();
    // The error count of 2 comes from the simulator's reply, shown in ACG2 row 1, column 1.
    QTRY_COMPARE_WITH_TIMEOUT(cell(window, "ACG2", 1, 1), QString("2"), 3000);
    child<QComboBox>(&window, "CB_WS_TransparentMode")->setCurrentIndex(0);
    child<QPushButton>(&window, "Btn_Write_Status_Transparent_Mode")->click();
    child<QPushButton>(&window, "Btn_Read_Status_Transparent_Mode")->click();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(&window, "L_Status_TransparenMode")->text(),
                              QString("Transparent Mode Enable"), 3000);

    // Copy Status puts what was read into the Write Status column.
    child<QPushButton>(&window, "Btn_Copy")->click();
    EXPECT_EQ(cell(window, "ACG", 2, 2), "Enable");
    window.close();
    EXPECT_EQ(window.bound_port(), 0);  // the endpoint is closed with the window
}

// A converter that does not answer: every command shows that the window
// waits, then says that nothing came, naming the address and port.
TEST_F(AdvanceFunctionsFixture, ASilentConverterIsSaidAfterTheWait) {
    // Nothing reads this socket, so every command times out after the wait set below.
    QUdpSocket silent;  // bound, so that nothing else answers on its port
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    TFAdvanceFunctions window(session);
    window.set_ports(0, silent.localPort());
    // Shortens the reply wait to 300 ms; that figure appears in the expected message.
    window.set_reply_wait(300);
    window.show();
    const QString port = QString::number(silent.localPort());
    const std::string expected = "No reply from 127.0.0.1:" + port.toStdString() +
                                 " within 300 ms: the converter does not answer at this address and port";
    // The same check runs for each of the seven command buttons. Each one must show the waiting
    // label at once, then raise the no-reply message and hide the label again.
    for (const char* button : {"Btn_Read_Status", "Btn_Write_Status", "Btn_Read_Errors",
                               "Btn_Read_Status_Transparent_Mode", "Btn_Write_Status_Transparent_Mode",
                               "Btn_B5_Write", "Btn_B6_Write"}) {
        SCOPED_TRACE(button);
        // A new MessageSeen for each button keeps a message from an earlier button from satisfying
        // this wait.
        test::MessageSeen told;
        test::answer_next_message(told);
        child<QPushButton>(&window, button)->click();
        EXPECT_TRUE(window.waiting_for_reply());
        auto* status = child<QLabel>(&window, "L_Reply_Status");
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->text(), "Waiting for the converter at 127.0.0.1:" + port + " ...");
        QTRY_VERIFY_WITH_TIMEOUT(told.seen, 3000);
        EXPECT_EQ(told.text, expected);
        EXPECT_FALSE(window.waiting_for_reply());
        EXPECT_FALSE(status->isVisible());
    }
    // The commands did reach the endpoint: the write, then the read that confirms it.
    EXPECT_TRUE(silent.hasPendingDatagrams());
}

TEST_F(AdvanceFunctionsFixture, OutOfRangeNumbersAreRefusedAndATakenPortIsSaid) {
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
    TFAdvanceFunctions window(session);
    // The first port given is the one already held by holder, so binding fails. L_UDP_Status then
    // shows the failure, with that port number in its text.
    window.set_ports(holder.localPort(), 9);
    window.show();
    auto* status = child<QLabel>(&window, "L_UDP_Status");
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().contains(QString::number(holder.localPort())));
    // The system's reason, however long, is shown whole within the window.
    EXPECT_LE(status->heightForWidth(status->width()), status->height()) << status->text().toStdString();
    EXPECT_LE(status->geometry().right(), window.width());

    test::MessageSeen refused;
    test::answer_next_message(refused);
    // 248 is one above the accepted range of 1 to 247, and 256 below is one above 0 to 255.
    child<QLineEdit>(&window, "E_B5_IDSlave")->setText("248");
    child<QPushButton>(&window, "Btn_B5_Write")->click();
    EXPECT_EQ(refused.text, "Error !! Command B5 - Slave ID must be between 1 and 247");
    test::answer_next_message(refused);
    child<QLineEdit>(&window, "E_B6_NumPoll")->setText("256");
    child<QPushButton>(&window, "Btn_B6_Write")->click();
    EXPECT_EQ(refused.text, "Error !! Command B6 - Number Poll must be between 0 and 255");
    // last_command stays None, so neither refused command was sent.
    EXPECT_EQ(window.state().last_command(), update::PollCommand::None);
}

}  // namespace
}  // namespace braidor::ui

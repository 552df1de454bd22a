#pragma once
// TFAdvanceFunctions: the poll state of a running PROFINET / Modbus master
// converter over UDP - poll flags, error counters, transparent mode, the
// polls of one slave or one poll. Replies are read on the main thread.

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "app/session.h"
#include "update/poll_state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QUdpSocket;

namespace braidor::ui {

class TFAdvanceFunctions : public QDialog {
    Q_OBJECT
public:
    TFAdvanceFunctions(app::Session& session, QWidget* parent = nullptr);
    ~TFAdvanceFunctions() override;

    void Set_Lang();
    // The local port the endpoint binds when shown (0: any free port) and
    // the converter's command port. By default the settings' local port
    // (5000 unless the settings file names another) and 5000.
    void set_ports(std::uint16_t local_port, std::uint16_t converter_port);
    // The port the endpoint is bound to while shown (0 when not bound).
    std::uint16_t bound_port() const;
    // How long a command waits for the converter's reply (3 s by default).
    void set_reply_wait(int wait_ms) { reply_wait_ms_ = wait_ms; }
    // A reply is awaited: the window shows it is busy.
    bool waiting_for_reply() const;
    const update::PollState& state() const { return state_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* build_status_tab();
    QWidget* build_errors_tab();
    QWidget* build_transparent_tab();
    QWidget* build_commands_tab();
    void FormShow();
    void FormClose();
    bool send(const update::Datagram& datagram, update::PollCommand command);
    void stop_waiting();
    void no_reply();
    void take_datagrams();
    void show_read_status();
    void show_errors();
    void show_transparent();
    void Btn_Write_StatusClick();
    void Btn_CopyClick();
    void Btn_B5_WriteClick();
    void Btn_B6_WriteClick();

    app::Session& session_;
    update::PollState state_;
    std::optional<std::uint16_t> local_port_;  // nothing: the settings' port
    std::uint16_t converter_port_ = update::kConverterCommandPort;
    QUdpSocket* IdUDPS1_;
    QTimer* reply_timer_;
    int reply_wait_ms_ = update::kReplyWaitMs;
    std::string waiting_for_;  // the converter's address as typed, while a reply is awaited

    QLabel* L_SW_Desc_;
    QLabel* L_IP_Address_;
    QLineEdit* E_IP_Address_;
    QLabel* L_UDP_Status_;
    QTabWidget* PC_Commands_;
    QPushButton* Btn_Read_Status_;
    QPushButton* Btn_Write_Status_;
    QPushButton* Btn_Copy_;
    QTableWidget* ACG_;
    QPushButton* Btn_Read_Errors_;
    QTableWidget* ACG2_;
    QLabel* L_RS_TransparentMode_;
    QPushButton* Btn_Read_Status_Transparent_Mode_;
    QLabel* L_Status_TransparenMode_;
    QLabel* L_WS_TransparentMode_;
    QComboBox* CB_WS_TransparentMode_;
    QPushButton* Btn_Write_Status_Transparent_Mode_;
    QLabel* L_Title_B5_;
    QLabel* L_B5_IDDlave_;
    QLineEdit* E_B5_IDSlave_;
    QComboBox* CB_B5_EnableDisable_;
    QPushButton* Btn_B5_Write_;
    QLabel* L_Title_B6_;
    QLabel* L_B6_NumPoll_;
    QLineEdit* E_B6_NumPoll_;
    QComboBox* CB_B6_EnableDisable_;
    QPushButton* Btn_B6_Write_;
    QLabel* L_Reply_Status_;
    QPushButton* Btn_Exit_;
};

}  // namespace braidor::ui

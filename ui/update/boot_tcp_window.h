#pragma once
// TFBootTCP: the device update window. Page 1 asks for the converter's IP
// address and pings it; page 2 chooses what to write and starts the updater.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "app/session.h"
#include "common/result.h"
#include "update/echo_channel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace braidor::ui {

class TFBootTCP : public QDialog {
    Q_OBJECT
public:
    TFBootTCP(app::Session& session, QWidget* parent = nullptr);
    void Set_Lang();

    // The ICMP channel the ping check opens (the platform's by default).
    using EchoChannelFactory = std::function<Result<std::unique_ptr<update::EchoChannel>>()>;
    void set_echo_channel_factory(EchoChannelFactory factory) { open_channel_ = std::move(factory); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Btn_PingClick();
    void Btn_NextClick();
    void Btn_UpdateClick();
    void show_page(int page);
    void show_ping_status(const std::string& text, bool good);
    std::string ip_text() const;

    app::Session& session_;
    EchoChannelFactory open_channel_;
    bool Esegui_Ping_ = false;

    QLabel* L_SW_Desc_;
    QWidget* page1_;
    QWidget* page2_;
    QLabel* L_IP_Address_;
    std::array<QLineEdit*, 4> E_IP_{};
    QLabel* L_Ping_;
    QPushButton* Btn_Ping_;
    QLabel* LPing_;
    QLabel* L_Options_;
    QCheckBox* CB_Firmware_;
    QCheckBox* CB_Read_Firm_;
    QCheckBox* CB_Conf_;
    QCheckBox* CB_Read_Conf_;
    QPushButton* Btn_Update_;
    QPushButton* Btn_Cancel_;
    QPushButton* Btn_Next_;
};

}  // namespace braidor::ui

#pragma once
// TFSNMP_Trap_Access_MBus: the SNMP settings of the values an M-Bus network
// publishes, one grid generated from the network for each showing. OK checks
// the grid and closes; the network editor then takes the settings back
// (updates()). Cancel leaves the network as it was. No file of its own.

#include <QDialog>
#include <vector>

#include "app/session.h"
#include "tables/snmp_mbus_grid.h"
#include "tables/table_model.h"

class QLabel;
class QPushButton;

namespace braidor::ui {

class GridModel;
class GridView;

class SnmpMbusWindow : public QDialog {
    Q_OBJECT
public:
    SnmpMbusWindow(app::Session& session, const std::vector<tables::MbusSnmpNode>& network,
                   QWidget* parent = nullptr);
    ~SnmpMbusWindow() override;

    tables::TableModel& model() { return model_; }
    GridView* grid_view() const { return view_; }
    // The settings of every row as OK left them.
    std::vector<tables::MbusSnmpUpdate> updates() const { return tables::mbus_snmp_updates(model_); }

    void Set_Lang();
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lay_out();

    app::Session& session_;
    tables::TableModel model_;
    GridModel* grid_model_ = nullptr;
    GridView* view_ = nullptr;
    QLabel* L_SW_Code_ = nullptr;
    QLabel* L_SW_Desc_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
};

}  // namespace braidor::ui

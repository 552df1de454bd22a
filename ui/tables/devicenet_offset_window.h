#pragma once
// TFDefOffset: the slaves of the DeviceNet network and, for the selected
// slave, the PROFINET byte of each of its input and output bytes (or None)
// on two tab pages. Each showing reads the network and the offsets file
// again; switching slaves keeps the edits; OK checks and writes the offsets
// file; Cancel discards.

#include <QDialog>

#include "app/session.h"
#include "tables/devicenet_offsets.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace braidor::ui {

class UndoControls;

class DeviceNetOffsetWindow : public QDialog {
    Q_OBJECT
public:
    explicit DeviceNetOffsetWindow(app::Session& session, QWidget* parent = nullptr);

    tables::DeviceNetOffsets& offsets() { return offsets_; }
    QTableWidget* slave_grid() const { return ACG_DN_Slaves_; }
    QTableWidget* byte_grid(bool output) const { return output ? ACG_Byte_OUT_ : ACG_Byte_IN_; }
    QTabWidget* pages() const { return pages_; }

    void Set_Lang();
    void ACG_DN_SlavesClick(int slave);
    void bitbtn1Click();  // OK
    // Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z: the last byte row edited taken back or
    // made again, its slave and page shown.
    void Undo();
    void Redo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Update_Slave_DN(int slave);
    void Save_Data_ByteIN_ByteOUT();
    void take_row(bool output, int row);
    void show_history();
    void show_place(const std::optional<tables::DeviceNetOffsets::BytePlace>& place);

    app::Session& session_;
    tables::DeviceNetOffsets offsets_;
    int shown_slave_ = -1;
    QLabel* L_SW_Desc_ = nullptr;
    QLabel* L_Select_ = nullptr;
    QLabel* L_Position_ = nullptr;
    QLabel* L_Note_ = nullptr;
    QTableWidget* ACG_DN_Slaves_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableWidget* ACG_Byte_IN_ = nullptr;
    QTableWidget* ACG_Byte_OUT_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
    UndoControls* undo_ = nullptr;
};

}  // namespace braidor::ui

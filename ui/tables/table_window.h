#pragma once
// The one grid window of every mapping table, configured by the table's
// descriptor: title panel, one grid or two grids on tab pages, the button
// panel (OK, Cancel, Delete Row, Insert Row and, where the table has them,
// Copy Row, Paste Row, Export CSV and Import CSV). Each showing rebuilds the
// grids from the table file; OK checks and writes the whole file; Cancel
// discards the edits.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/session.h"
#include "descriptors/profinet_xml_step.h"
#include "tables/table_file.h"
#include "tables/table_model.h"
#include "tables/table_registry.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace braidor::ui {

class GridModel;
class GridView;

// Shows an open dialog; the chosen file, or nothing when the user cancels.
using OpenCsvDialog =
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const std::filesystem::path& folder)>;
std::optional<std::filesystem::path> native_open_csv_dialog(QWidget* parent, const std::filesystem::path& folder);

// The row clipboard that every table window shares.
tables::RowClipboard& program_row_clipboard();

class TableWindow : public QDialog {
    Q_OBJECT
public:
    TableWindow(app::Session& session, const tables::TableEntry& table, tables::RowClipboard& clipboard,
                QWidget* parent = nullptr);
    ~TableWindow() override;

    tables::TableModel& model() { return model_; }
    GridView* grid_view(int grid) const { return views_[static_cast<std::size_t>(grid)]; }
    // The grid of the page that is showing.
    int current_grid() const;
    void set_save_dialog(SaveFileDialog dialog) { save_dialog_ = std::move(dialog); }
    void set_open_dialog(OpenCsvDialog dialog) { open_dialog_ = std::move(dialog); }

    void Set_Lang();

    void Btn_OKClick();
    void Btn_InsRowClick();
    // Select All (true) or Clear All (false): every check box of the first
    // check-box column.
    void Select_Clear_All_Click(bool select);
    void Btn_DelRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Btn_Export_CSVClick();
    void Btn_Import_CSVClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    // The size the window opens at before the user enlarges it.
    QSize own_size() const;
    void size_columns();
    void place_controls();
    void report_load_problems();
    // Rows typed after an empty key row: moved up, kept out of the file, or
    // the save is called off (false).
    bool settle_stranded_rows();
    std::filesystem::path table_file() const;
    QPushButton* add_button(const char* name);

    app::Session& session_;
    const tables::TableEntry& table_;
    tables::RowClipboard& clipboard_;
    tables::TableModel model_;
    tables::TableLoad load_;
    std::vector<GridModel*> grid_models_;
    std::vector<GridView*> views_;
    QLabel* L_SW_Code_ = nullptr;
    QLabel* L_SW_Desc_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
    QPushButton* Btn_InsRow_ = nullptr;
    QPushButton* Btn_DelRow_ = nullptr;
    QPushButton* Btn_SelectAll_ = nullptr;
    QPushButton* Btn_ClearAll_ = nullptr;
    QPushButton* Btn_CopyRow_ = nullptr;
    QPushButton* Btn_PasteRow_ = nullptr;
    QPushButton* Btn_Export_CSV_ = nullptr;
    QPushButton* Btn_Import_CSV_ = nullptr;
    SaveFileDialog save_dialog_ = native_save_file_dialog;
    OpenCsvDialog open_dialog_ = native_open_csv_dialog;
};

}  // namespace braidor::ui

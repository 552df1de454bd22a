#pragma once
// The history of the active configuration: its versions newest first (time,
// user, what saved it, what changed), compare of two versions or of a
// version with the files now in the compare window, restore of a version (a
// new version itself), and the device log with the version on each converter.

#include <QDialog>
#include <atomic>
#include <map>
#include <optional>
#include <thread>

#include "app/session.h"
#include "project/history_compare.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace braidor::ui {

class CompareWindow;

class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit HistoryWindow(app::Session& session, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Reads the history and the device log again.
    void refresh();
    // The selected version against the files now; two selected versions
    // against each other (the older on the left). False with a message when
    // the selection does not fit or the sides cannot be compared.
    bool compare_with_files_now();
    bool compare_two_versions();
    // Restores the selected version after the user confirms.
    bool restore_selected();
    // Versions recorded without a summary get theirs computed off the UI
    // thread, newest first; true while some are still being worked out.
    bool summaries_pending() const { return !pending_items_.empty(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<int> selected_versions() const;
    bool show_comparison(const project::HistorySide& left, const project::HistorySide& right, const QString& left_name,
                         const QString& right_name);
    void fill_devices();
    void start_summaries(project::HistoryRead history, std::vector<int> numbers);
    void stop_summaries();
    void show_summary(int generation, int number, const QString& summary);

    app::Session& session_;
    QLabel* L_Configuration_;
    QLabel* L_Status_;
    QTabWidget* Tabs_;
    QTreeWidget* TV_Versions_;
    QPushButton* Btn_Compare_Now_;
    QPushButton* Btn_Compare_Two_;
    QPushButton* Btn_Restore_;
    QTreeWidget* TV_Devices_;
    QTreeWidget* TV_Converters_;
    QPushButton* Btn_Close_;
    CompareWindow* compare_ = nullptr;
    std::thread summaries_;
    std::atomic<bool> stop_summaries_{false};
    int generation_ = 0;  // a summary of an earlier listing is not shown
    std::map<int, QTreeWidgetItem*> pending_items_;  // by version number
};

}  // namespace braidor::ui

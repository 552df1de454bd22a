#pragma once
// Site variants: one base configuration and a sites table (CSV) give one
// configuration per site. The window previews what each site will get
// (nothing is written by the preview) and runs the same core function as
// braidor-cli sites.

#include <QDialog>
#include <string>
#include <vector>

#include "app/session.h"
#include "project/site_variants.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace braidor::ui {

class SitesWindow : public QDialog {
    Q_OBJECT
public:
    explicit SitesWindow(app::Session& session, QWidget* parent = nullptr);

    // The window's state without the dialogs, for an opening with a preview
    // at hand (and for the benchmarks).
    void show_preview(const std::vector<project::SitePreview>& previews);
    // A preview or run that looks like taking longer than this shows its
    // progress, with Cancel (1 s by default).
    void set_progress_delay(int delay_ms) { progress_delay_ms_ = delay_ms; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill_bases();
    void browse();
    // Reads the sites table and previews it; false (with a message box) when
    // the table or the base cannot be used.
    bool preview();
    void run();
    void show_results(const std::vector<project::SiteResult>& results);
    void clear_preview(const std::string& summary);

    app::Session& session_;
    QComboBox* CB_Base_;
    QLineEdit* E_Sites_;
    QPushButton* Btn_Browse_;
    QPushButton* Btn_Preview_;
    QTreeWidget* TV_Preview_;
    QCheckBox* CB_Compile_;
    QLabel* L_Summary_;
    QPushButton* Btn_Run_;
    QPushButton* Btn_Close_;
    // What the preview was made of: Run applies exactly this, or previews again.
    std::string previewed_base_;
    std::string previewed_bytes_;
    project::SitesTable previewed_table_;
    int progress_delay_ms_ = 1000;
};

}  // namespace braidor::ui

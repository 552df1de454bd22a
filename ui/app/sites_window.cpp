/*
 * Applies one base configuration to many sites listed in a CSV table, in two stages. Preview reads
 * the table, asks the project layer what each site would become and fills a tree with sites and
 * their values; Run applies only that previewed table. The previewed base, file bytes and parsed
 * table are kept between the two, and Run first rereads the file and compares both, previewing
 * again instead of running when either changed. A cancellable progress window covers both stages,
 * and after a run the tree is updated in place and a new preview is required.
 */
#include "app/sites_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <atomic>
#include <optional>

#include "app/configurations.h"
#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"
#include "app/window_size.h"
#include "common/atomic_file.h"

namespace braidor::ui {
namespace {

// The window's base size, also the default size passed to open_resizable.
constexpr int kWidth = 780;
constexpr int kHeight = 560;
// Column indexes of the preview tree, in the order of its header labels.
enum Column { kSite, kLine, kOutcome, kNow, kAfter };

// Red marks refused sites and messages, grey the values a run leaves as they are, pale yellow the
// Now and After cells of values that change.
const QColor kRefused(176, 0, 0);
const QColor kAsNow(120, 120, 120);
const QColor kChanged(255, 236, 170);

QPushButton* push_button(QWidget* parent, const char* name, const char* text, QRect at) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setGeometry(at);
    return button;
}

QString count_text(int count, const char* what) { return QStringLiteral("%1 %2").arg(count).arg(what); }

// Flag stored on a message row's first column; it tells messages apart from value rows when spans
// are restored and when Now cells are updated after a run.
constexpr int kMessageRole = Qt::UserRole + 1;

// A message under a site, across the columns (once the site is in the tree:
// see span_messages); the whole text is its tooltip and the site's.
void add_message_child(QTreeWidgetItem* parent, const std::string& text) {
    auto* item = new QTreeWidgetItem(parent, {qs(text)});
    item->setData(kSite, kMessageRole, true);
    item->setForeground(kSite, kRefused);
    item->setFirstColumnSpanned(true);
    item->setToolTip(kSite, qs(text));
    // Every column of the site gets the message as tooltip, so hovering anywhere on the site row
    // shows it.
    for (int c = kSite; c <= kAfter; ++c) parent->setToolTip(c, qs(text));
}

// Spanning is a property of the view, so it is set once the items are in it.
void span_messages(QTreeWidgetItem* site) {
    for (int i = 0; i < site->childCount(); ++i)
        if (site->child(i)->data(kSite, kMessageRole).toBool()) site->child(i)->setFirstColumnSpanned(true);
}

// A preview or a run of hundreds of sites takes a while: a progress window
// says how far it is, and its Cancel stops it before the next site.
class SitesProgress {
public:
    // Shown once the work looks like taking longer than delay_ms; until then
    // no event is handled, afterwards only the progress window takes input.
    SitesProgress(QWidget* parent, const QString& doing, int total, int delay_ms)
        : dialog_(doing, QStringLiteral("Cancel"), 0, total, parent) {
        dialog_.setObjectName("SitesProgress");
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(delay_ms);
        // With auto close and reset off, reaching the maximum neither hides nor resets the window;
        // it goes away when the optional holding it is reset.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        QObject::connect(&dialog_, &QProgressDialog::canceled, [this] { cancel_ = true; });
        // Called by the project layer with the count of finished sites, so the label names site
        // done + 1: done 2 of total 5 reads "site 3 of 5"; at done == total only the action name
        // remains.
        progress_.report = [this, doing](int done, int total, const std::string& next_site) {
            dialog_.setLabelText(done < total ? doing + QStringLiteral(": site %1 of %2 (%3)")
                                                            .arg(done + 1)
                                                            .arg(total)
                                                            .arg(qs(next_site))
                                              : doing);
            dialog_.setValue(done);  // a window-modal progress window lets Cancel through here
        };
        // progress_ keeps a pointer to cancel_ and a lambda capturing this, so a SitesProgress
        // must stay where it was built; the callers construct it in place inside std::optional.
        progress_.cancel = &cancel_;
    }
    const project::SiteProgress& progress() const { return progress_; }
    bool cancelled() const { return cancel_.load(); }

private:
    QProgressDialog dialog_;
    std::atomic<bool> cancel_ = false;
    project::SiteProgress progress_;
};

// Counted sites in the run's words: "3 sites".
QString sites_text(std::size_t count) {
    // Only a count of exactly 1 reads "site": 0 gives "0 sites".
    return count_text(static_cast<int>(count), count == 1 ? "site" : "sites");
}

}  // namespace

SitesWindow::SitesWindow(app::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("SitesWindow");
    setWindowTitle(QStringLiteral("Site Variants"));
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code, session.product_code() == 2004 ? 18 : 24);
    set_label_text(add_heading(this, 16, 52), "Site Variants");

    QLabel* base = add_label(this, "L_Base", 16, 86);
    set_label_text(base, "Base configuration:");
    CB_Base_ = new QComboBox(this);
    base->setBuddy(CB_Base_);
    CB_Base_->setObjectName("CB_Base");
    CB_Base_->setGeometry(150, 82, 240, 22);
    QLabel* sites = add_label(this, "L_Sites", 16, 116);
    set_label_text(sites, "Sites table (CSV):");
    E_Sites_ = new QLineEdit(this);
    sites->setBuddy(E_Sites_);
    E_Sites_->setObjectName("E_Sites");
    E_Sites_->setGeometry(150, 112, 476, 22);
    E_Sites_->setPlaceholderText(QStringLiteral("site;KEY;TABLE:ROW:ATTRIBUTE ... one line per site"));
    Btn_Browse_ = push_button(this, "Btn_Browse", "Browse...", {636, 110, 128, 26});
    Btn_Preview_ = push_button(this, "Btn_Preview", "Preview", {636, 80, 128, 26});
    // Tab reads the rows: the base and Preview, then the sites table and Browse.
    setTabOrder(CB_Base_, Btn_Preview_);
    setTabOrder(Btn_Preview_, E_Sites_);
    setTabOrder(E_Sites_, Btn_Browse_);

    TV_Preview_ = new QTreeWidget(this);
    TV_Preview_->setObjectName("TV_Preview");
    TV_Preview_->setGeometry(16, 146, kWidth - 32, 330);
    TV_Preview_->setHeaderLabels({"Site / value", "Line", "Outcome", "Now", "After the run"});
    TV_Preview_->setUniformRowHeights(true);
    TV_Preview_->setAlternatingRowColors(true);
    TV_Preview_->header()->setStretchLastSection(true);
    TV_Preview_->setColumnWidth(kSite, 230);
    TV_Preview_->setColumnWidth(kLine, 44);
    TV_Preview_->setColumnWidth(kOutcome, 120);
    TV_Preview_->setColumnWidth(kNow, 170);

    CB_Compile_ = new QCheckBox(QStringLiteral("Compile each site"), this);
    CB_Compile_->setObjectName("CB_Compile");
    CB_Compile_->setGeometry(16, 486, 300, 20);
    L_Summary_ = add_label(this, "L_Summary", 16, 512);
    L_Summary_->setWordWrap(true);
    L_Summary_->setGeometry(16, 512, 560, 36);
    L_Summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Btn_Run_ = push_button(this, "Btn_Run", "Run", {kWidth - 195, kHeight - 44, 85, 28});
    // Enter previews; only a click runs.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    Btn_Preview_->setDefault(true);
    Btn_Close_ = push_button(this, "Btn_Close", "Close", {kWidth - 101, kHeight - 44, 85, 28});
    // Close is created after the loop, so its auto-default is switched off on its own.
    Btn_Close_->setAutoDefault(false);

    connect(Btn_Browse_, &QPushButton::clicked, this, &SitesWindow::browse);
    connect(Btn_Preview_, &QPushButton::clicked, this, &SitesWindow::preview);
    // A base change previews again only when a sites table is named; fill_bases blocks this signal
    // while it refills the list.
    connect(CB_Base_, &QComboBox::currentIndexChanged, this, [this] {
        if (!E_Sites_->text().trimmed().isEmpty()) preview();
    });
    connect(Btn_Run_, &QPushButton::clicked, this, &SitesWindow::run);
    connect(Btn_Close_, &QPushButton::clicked, this, &QDialog::reject);
    // The window starts with an empty preview and Run disabled; only a complete preview enables
    // it.
    clear_preview("Choose the base configuration and the sites table, then Preview.");
    assign_mnemonics(this);
    follow_window(TV_Preview_, kGrow);
    follow_window(E_Sites_, kGrowWide);
    for (QWidget* control : {Btn_Preview_, Btn_Browse_}) follow_window(control, kMoveRight);
    follow_window(CB_Compile_, kMoveDown);
    follow_window(L_Summary_, kMoveDown);
    for (QWidget* control : {Btn_Run_, Btn_Close_}) follow_window(control, kMoveRight | kMoveDown);
}

void SitesWindow::showEvent(QShowEvent* event) {
    open_resizable(this, session_, "SitesWindow", {kWidth, kHeight});
    QDialog::showEvent(event);
    // The list is refilled on each showing, so configurations created or removed meanwhile are
    // offered.
    fill_bases();
    // A preview of an earlier opening may no longer be what the sites hold.
    if (TV_Preview_->topLevelItemCount() > 0)
        clear_preview("Preview again: the sites may have changed since this window was last open.");
}

void SitesWindow::fill_bases() {
    // The open configuration, else the one chosen before, stays chosen.
    const QString before = CB_Base_->currentText();
    const QSignalBlocker block(CB_Base_);
    CB_Base_->clear();
    const std::vector<std::string> names = app::list_configurations(session_.folders().projects);
    for (const std::string& name : names) CB_Base_->addItem(qs(name));
    // An earlier choice that still exists wins; otherwise preselected_configuration picks from the
    // session's configuration.
    int chosen = before.isEmpty() ? -1 : CB_Base_->findText(before);
    if (chosen < 0) chosen = app::preselected_configuration(names, session_.configuration_name());
    // Signals are still blocked here, so choosing a base, or none with -1 when nothing matches,
    // starts no preview.
    CB_Base_->setCurrentIndex(chosen);
}

void SitesWindow::browse() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Sites table"), E_Sites_->text(),
                                                      QStringLiteral("Sites table (*.csv *.txt);;All files (*)"));
    // An empty name means the file dialog was cancelled; the field and the preview stay as they
    // were.
    if (file.isEmpty()) return;
    E_Sites_->setText(file);
    preview();
}

// All previewed state is reset together, which keeps Run off until a new complete preview.
void SitesWindow::clear_preview(const std::string& summary) {
    TV_Preview_->clear();
    previewed_base_.clear();
    previewed_bytes_.clear();
    previewed_table_ = {};
    Btn_Run_->setEnabled(false);
    L_Summary_->setText(qs(summary));
}

// Each failure clears the earlier preview and shows the same reason in the summary and in an error
// box; only a full, uncancelled preview returns true and stores base, bytes and table for run.
bool SitesWindow::preview() {
    const std::string base = to_utf8(CB_Base_->currentText());
    const std::string file = to_utf8(E_Sites_->text().trimmed());
    if (base.empty()) {
        clear_preview("Choose the base configuration.");
        show_error(this, "Choose the base configuration.");
        return false;
    }
    if (file.empty()) {
        clear_preview("Choose the sites table.");
        show_error(this, "Choose the sites table (a CSV file).");
        return false;
    }
    const Result<std::string> bytes = read_whole_file(file);
    if (!bytes) {
        clear_preview(bytes.failure().message);
        show_error(this, bytes.failure().message);
        return false;
    }
    Result<project::SitesTable> table = project::read_sites_csv(*bytes, session_.product_code());
    if (!table) {
        const std::string message = file + ": " + table.failure().message + "\nNo site will be changed.";
        clear_preview(message);
        show_error(this, message);
        return false;
    }
    // The progress window lives in an optional so that reset() closes it right after the work,
    // before any error box opens.
    std::optional<SitesProgress> progress(std::in_place, this, QStringLiteral("Preview"),
                                          static_cast<int>(table->rows.size()), progress_delay_ms_);
    const auto previews = project::preview_sites(session_.folders().projects, session_.product_code(), base, *table,
                                                 session_.texts(), progress->progress());
    // The cancel flag is read before reset destroys the object that owns it.
    const bool cancelled = progress->cancelled();
    progress.reset();
    if (!previews) {
        clear_preview(previews.failure().message);
        show_error(this, previews.failure().message);
        return false;
    }
    // A cancelled preview still shows the sites it reached but clears the base, so Run stays off;
    // with 40 previews of 300 rows the summary reads "Preview cancelled after 40 sites of 300."
    if (cancelled) {
        // Run applies only what was previewed whole.
        show_preview(*previews);
        previewed_base_.clear();
        Btn_Run_->setEnabled(false);
        L_Summary_->setText(QStringLiteral("Preview cancelled after %1 of %2. Nothing has been written.")
                                .arg(sites_text(previews->size()))
                                .arg(table->rows.size()));
        return false;
    }
    show_preview(*previews);
    previewed_base_ = base;
    previewed_bytes_ = *bytes;
    previewed_table_ = std::move(*table);
    // An empty table previews without error but leaves Run disabled.
    Btn_Run_->setEnabled(!previewed_table_.rows.empty());
    return true;
}

void SitesWindow::show_preview(const std::vector<project::SitePreview>& previews) {
    // Painting is off while the items are built and then added in one batch.
    TV_Preview_->setUpdatesEnabled(false);
    TV_Preview_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(previews.size()));
    // One counter per outcome, indexed by the outcome converted to int, as the summary reads them
    // back.
    int counts[4] = {};
    QFont bold = TV_Preview_->font();
    bold.setBold(true);
    for (const project::SitePreview& preview : previews) {
        ++counts[static_cast<int>(preview.outcome)];
        auto* site = new QTreeWidgetItem({qs(preview.site), QString::number(preview.line),
                                          qs(project::preview_outcome_text(preview.outcome))});
        site->setFont(kSite, bold);
        // A refused site is red in its first three columns and gets its message, prefixed with its
        // line, as a child before its values.
        if (preview.outcome == project::SiteOutcome::refused) {
            for (int c = kSite; c <= kOutcome; ++c) site->setForeground(c, kRefused);
            add_message_child(site, "line " + std::to_string(preview.line) + ": " + preview.message);
        }
        for (const project::SiteValue& value : preview.values) {
            auto* item = new QTreeWidgetItem(site, {qs(value.address), {}, {}, qs(value.old_value), qs(value.new_value)});
            // Changing values get highlighted Now and After cells and a bold After; the rest are
            // greyed, so the changes stand out.
            if (value.changes()) {
                item->setBackground(kNow, kChanged);
                item->setBackground(kAfter, kChanged);
                item->setFont(kAfter, bold);
            } else {
                for (int c = kSite; c <= kAfter; ++c) item->setForeground(c, kAsNow);
            }
        }
        // A site that is not refused gets its message after its values.
        if (preview.outcome != project::SiteOutcome::refused && !preview.message.empty())
            add_message_child(site, preview.message);
        items.push_back(site);
    }
    TV_Preview_->addTopLevelItems(items);
    // Spans are set again now that the items are in the view.
    for (QTreeWidgetItem* site : items) span_messages(site);
    TV_Preview_->expandAll();
    TV_Preview_->setUpdatesEnabled(true);
    using O = project::SiteOutcome;
    // For 3 previews with 1 created, 1 updated and 1 refused this reads "3 sites: 1 to create, 1
    // to update, 0 unchanged, 1 refused. Nothing has been written yet."
    const QString summary =
        QStringLiteral("%1: %2, %3, %4, %5. Nothing has been written yet.")
            .arg(count_text(static_cast<int>(previews.size()), previews.size() == 1 ? "site" : "sites"),
                 count_text(counts[static_cast<int>(O::created)], "to create"),
                 count_text(counts[static_cast<int>(O::updated)], "to update"),
                 count_text(counts[static_cast<int>(O::unchanged)], "unchanged"),
                 count_text(counts[static_cast<int>(O::refused)], "refused"));
    L_Summary_->setText(summary);
}

void SitesWindow::run() {
    // Nothing runs without a complete preview.
    if (previewed_base_.empty()) return;
    // The table or the base may have changed since the preview: Run applies
    // only what the user has seen.
    const Result<std::string> bytes = read_whole_file(to_utf8(E_Sites_->text().trimmed()));
    // If the file can no longer be read, its bytes differ or another base is chosen, the preview
    // is redone instead; the warning comes only when that preview succeeds, since a failing one
    // has shown its own error.
    if (!bytes || *bytes != previewed_bytes_ || to_utf8(CB_Base_->currentText()) != previewed_base_) {
        if (preview())
            show_warning(this, "The sites table or the base changed since the preview. Look at the new preview and "
                               "run again.");
        return;
    }
    project::SiteRunOptions options;
    options.compile = CB_Compile_->isChecked();
    options.held_by_caller = session_.configuration_name();
    std::optional<SitesProgress> progress(std::in_place, this, QStringLiteral("Run"),
                                          static_cast<int>(previewed_table_.rows.size()), progress_delay_ms_);
    options.progress = progress->progress();
    const auto results = project::apply_sites(session_.folders().projects, session_.product_code(), previewed_base_,
                                              previewed_table_, session_.texts(), options);
    progress.reset();
    if (!results) {
        show_error(this, results.failure().message);
        return;
    }
    // The results update the existing tree in place, so the preview's values stay visible beside
    // the outcomes.
    show_results(*results);
    // Each notice from recording the site versions gets its own warning box.
    for (const std::string& notice :
         project::record_site_versions(session_.folders().projects, session_.product_code(), *results, "Site Variants"))
        show_warning(this, notice);
    // Fewer results than rows means the run was cancelled part way; the note is appended to the
    // summary that show_results wrote.
    if (results->size() < previewed_table_.rows.size())
        L_Summary_->setText(L_Summary_->text() + QStringLiteral(" Cancelled after %1 of %2: the others were not "
                                                                "touched.")
                                                     .arg(sites_text(results->size()))
                                                     .arg(previewed_table_.rows.size()));
}

void SitesWindow::show_results(const std::vector<project::SiteResult>& results) {
    int counts[4] = {};
    int compile_failures = 0;
    for (const project::SiteResult& result : results) {
        ++counts[static_cast<int>(result.outcome)];
        // A site that was not refused but carries a message counts as a compile failure.
        const bool compile_failed = result.outcome != project::SiteOutcome::refused && !result.message.empty();
        compile_failures += compile_failed ? 1 : 0;
        // Sites are listed in the order of their lines, as the results are.
        for (int i = 0; i < TV_Preview_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* site = TV_Preview_->topLevelItem(i);
            if (site->text(kLine).toInt() != result.line) continue;
            site->setText(kOutcome, qs(std::string(project::site_outcome_text(result.outcome)) +
                                       (result.compiled ? ", compiled" : "")));
            site->setToolTip(kOutcome, qs(project::site_report_line(result)));
            // The site now holds what the preview showed after the run.
            if (result.outcome != project::SiteOutcome::refused)
                for (int v = 0; v < site->childCount(); ++v) {
                    QTreeWidgetItem* value = site->child(v);
                    if (value->data(kSite, kMessageRole).toBool()) continue;
                    // Each value row's Now takes its After text and loses its highlight; message
                    // rows are skipped by their flag.
                    value->setText(kNow, value->text(kAfter));
                    value->setBackground(kNow, QBrush());
                }
            if (compile_failed) {
                site->setForeground(kOutcome, kRefused);
                add_message_child(site, result.message);
            }
            break;
        }
    }
    using O = project::SiteOutcome;
    QString summary = QStringLiteral("Done: %1 created, %2 updated, %3 unchanged, %4 refused")
                          .arg(counts[static_cast<int>(O::created)])
                          .arg(counts[static_cast<int>(O::updated)])
                          .arg(counts[static_cast<int>(O::unchanged)])
                          .arg(counts[static_cast<int>(O::refused)]);
    // With compiling on and two failures the summary ends "; 2 failed to compile."
    if (CB_Compile_->isChecked())
        summary += compile_failures ? QStringLiteral("; %1 failed to compile").arg(compile_failures)
                                    : QStringLiteral("; every site done was compiled");
    L_Summary_->setText(summary + ".");
    // A second Run needs a new preview: the sites are no longer what it showed.
    previewed_base_.clear();
    Btn_Run_->setEnabled(false);
}

}  // namespace braidor::ui

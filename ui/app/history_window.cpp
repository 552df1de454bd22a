/*
 * Builds a two-tab dialog over the active configuration's recorded history: a list of versions
 * with compare and restore buttons, and the device log with the last send to each converter
 * address. Each showEvent calls refresh, which reads the history again and lists it. Versions
 * whose summary is still pending get a grey placeholder and are handed to a single background
 * thread. That thread works out the summaries one by one and posts each back to the UI thread,
 * where show_summary fills the matching row only if the listing's generation still matches.
 * Comparisons go through project::compare_history_sides into one CompareWindow kept as a child,
 * and a restore is followed by a full refresh.
 */
#include "app/history_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

#include "app/compare_window.h"
#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"
#include "project/device_log.h"

namespace braidor::ui {
namespace {

constexpr int kWidth = 780;
constexpr int kHeight = 560;
// Column indexes of TV_Versions_, in the order of the header labels given in the constructor; the
// kNumber cell also carries the version number as Qt::UserRole data.
enum VersionColumn { kNumber, kTime, kUser, kSource, kSummary };

// Setup shared by the three lists: no expand decorations, since rows have no children; uniform
// heights, so long lists lay out quickly; and the last column stretched to fill the width.
QTreeWidget* add_list(QWidget* parent, const char* name, const QStringList& headers, const QRect& geometry) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setHeaderLabels(headers);
    list->header()->setStretchLastSection(true);
    return list;
}

QPushButton* add_button(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// Title of one side in the compare window; for example, configuration "Plant" with number 7 gives
// "Plant version 7".
QString version_name(const std::string& configuration, int number) {
    return QStringLiteral("%1 version %2").arg(qs(configuration)).arg(number);
}

}  // namespace

HistoryWindow::HistoryWindow(app::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("HistoryWindow");
    setWindowTitle(QStringLiteral("Configuration History"));
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code, session.product_code() == 2004 ? 18 : 24);
    set_label_text(add_heading(this, 16, 52), "Configuration History");
    L_Configuration_ = add_label(this, "L_Configuration", 16, 86);
    L_Configuration_->setGeometry(16, 86, kWidth - 32, 20);

    Tabs_ = new QTabWidget(this);
    Tabs_->setObjectName("Tabs");
    Tabs_->setGeometry(16, 112, kWidth - 32, 378);
    auto* versions = new QWidget(Tabs_);
    versions->setObjectName("Page_Versions");
    // Content width of a tab page, 8 less than the tab widget's kWidth - 32; with kWidth 780 it is
    // 740, so the lists are 732 wide and Restore starts at x 616.
    const int page_width = kWidth - 40;
    TV_Versions_ = add_list(versions, "TV_Versions", {"Version", "Time", "User", "Saved by", "What changed"},
                            QRect(4, 4, page_width - 8, 300));
    // Extended selection lets the user pick two versions for Compare the Two Selected; each action
    // checks the count it needs itself.
    TV_Versions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TV_Versions_->setColumnWidth(kNumber, 60);
    TV_Versions_->setColumnWidth(kTime, 130);
    TV_Versions_->setColumnWidth(kUser, 80);
    TV_Versions_->setColumnWidth(kSource, 160);
    Btn_Compare_Now_ = add_button(versions, "Btn_Compare_Now", QStringLiteral("Compare with Files Now"),
                                  QRect(4, 312, 170, 26));
    Btn_Compare_Two_ = add_button(versions, "Btn_Compare_Two", QStringLiteral("Compare the Two Selected"),
                                  QRect(182, 312, 180, 26));
    Btn_Restore_ = add_button(versions, "Btn_Restore", QStringLiteral("Restore..."), QRect(page_width - 124, 312, 120, 26));
    Tabs_->addTab(versions, QStringLiteral("Versions"));

    auto* devices = new QWidget(Tabs_);
    devices->setObjectName("Page_Devices");
    TV_Devices_ = add_list(devices, "TV_Devices", {"Run", "Time", "User", "Address", "Product", "Version", "Updater"},
                           QRect(4, 4, page_width - 8, 190));
    QLabel* on_converters = add_label(devices, "L_On_Converters", 4, 202);
    set_label_text(on_converters, "On each converter (the last version sent):");
    TV_Converters_ = add_list(devices, "TV_Converters", {"Address", "Version", "Time", "Updater"},
                              QRect(4, 222, page_width - 8, 118));
    on_converters->setBuddy(TV_Converters_);
    // Fixed widths are given for every column except the last, which stretches (see add_list), so
    // each vector has one entry fewer than its headers: 6 for 7 and 3 for 4.
    for (auto [list, widths] : {std::pair{TV_Devices_, std::vector<int>{50, 130, 80, 110, 60, 60}},
                                std::pair{TV_Converters_, std::vector<int>{120, 60, 130}}})
        for (std::size_t c = 0; c < widths.size(); ++c) list->setColumnWidth(static_cast<int>(c), widths[c]);
    Tabs_->addTab(devices, QStringLiteral("Device Log"));

    L_Status_ = add_label(this, "L_Status", 16, kHeight - 62);
    // The label is given a wrapped box 40 pixels high that leaves room for Close on its right; it
    // holds the empty-history note, any read problems or the result of a restore.
    L_Status_->setGeometry(16, kHeight - 64, kWidth - 140, 40);
    L_Status_->setWordWrap(true);
    Btn_Close_ = add_button(this, "Btn_Close", QStringLiteral("Close"), QRect(kWidth - 101, kHeight - 44, 85, 28));

    connect(Btn_Compare_Now_, &QPushButton::clicked, this, &HistoryWindow::compare_with_files_now);
    connect(Btn_Compare_Two_, &QPushButton::clicked, this, &HistoryWindow::compare_two_versions);
    connect(Btn_Restore_, &QPushButton::clicked, this, &HistoryWindow::restore_selected);
    // Close rejects the dialog, so the window's contents stay in place for the next showing.
    connect(Btn_Close_, &QPushButton::clicked, this, &QDialog::reject);
    assign_mnemonics(this);
}

// The summary thread captures this, so it is stopped and joined before the members it uses are
// destroyed.
HistoryWindow::~HistoryWindow() { stop_summaries(); }

// The history is read again each time the dialog is shown, because the same instance can be shown
// again after later saves.
void HistoryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refresh();
}

void HistoryWindow::refresh() {
    // The old thread is stopped first, then the generation is raised, so a summary it already
    // queued is ignored by show_summary; the map is emptied before clear() deletes the items it
    // points to.
    stop_summaries();
    ++generation_;
    pending_items_.clear();
    TV_Versions_->clear();
    L_Configuration_->setText(QStringLiteral("Configuration: %1").arg(qs(session_.configuration_name())));
    // Without an active configuration nothing more is read and the version list stays empty.
    if (!session_.has_configuration()) return;
    const std::filesystem::path project = session_.configuration_path();
    project::HistoryRead history = project::read_history(project);
    std::vector<int> pending;
    QList<QTreeWidgetItem*> items;  // added at once: one update of the list
    for (const project::VersionLine& line : project::listed_versions(project, history)) {
        const project::Version& v = line.version;
        const QString summary = line.pending ? QStringLiteral("(working out what changed...)") : qs(line.summary);
        auto* item = new QTreeWidgetItem(
            QStringList{QString::number(v.number), qs(v.time), qs(v.user), qs(v.source), summary});
        items.push_back(item);
        // The number is kept as item data, so selected_versions() reads it without parsing the
        // cell text.
        item->setData(kNumber, Qt::UserRole, v.number);
        item->setToolTip(kSummary, summary);
        // A pending row shows its placeholder in the disabled text colour, and its item is kept by
        // version number so that the summary reaches the right row when it is ready.
        if (line.pending) {
            item->setForeground(kSummary, palette().brush(QPalette::Disabled, QPalette::Text));
            pending_items_[v.number] = item;
            pending.push_back(v.number);
        }
    }
    TV_Versions_->addTopLevelItems(items);
    // For example, no versions and two read problems give the "No version is recorded yet" line
    // followed by each problem on its own line; when versions exist, only the problems are shown,
    // separated by newlines.
    QString status = history.versions.empty() ? QStringLiteral("No version is recorded yet: every save records one.")
                                              : QString();
    for (const std::string& problem : history.problems) status += (status.isEmpty() ? "" : "\n") + qs(problem);
    L_Status_->setText(status);
    fill_devices();
    // The history moves into the thread, which needs it to work out each summary; a thread starts
    // only when some row is waiting.
    if (!pending.empty()) start_summaries(std::move(history), std::move(pending));
}

void HistoryWindow::start_summaries(project::HistoryRead history, std::vector<int> numbers) {
    // Everything the thread needs is copied or moved into the lambda, including the generation at
    // its start, so it never reads session_ or generation_ while the UI thread may be changing
    // them.
    summaries_ = std::thread([this, history = std::move(history), numbers = std::move(numbers),
                              project = session_.configuration_path(), product = session_.product_code(),
                              generation = generation_] {
        for (int number : numbers) {
            // Checked only between versions; this atomic flag is the only member the thread reads.
            if (stop_summaries_) return;
            const QString summary = qs(project::version_summary(product, project, history, number));
            // Queued onto this object's thread, so the tree items are touched only on the UI
            // thread; the generation and number travel with the summary so show_summary can match
            // them.
            QMetaObject::invokeMethod(
                this, [this, generation, number, summary] { show_summary(generation, number, summary); },
                Qt::QueuedConnection);
        }
    });
}

// Waits for at most the summary being computed; the summaries not shown yet
// are dropped with their listing.
void HistoryWindow::stop_summaries() {
    // The flag goes back to false after the join, so the next start_summaries begins clear;
    // joinable() is false when no thread was started or it was already joined.
    stop_summaries_ = true;
    if (summaries_.joinable()) summaries_.join();
    stop_summaries_ = false;
}

void HistoryWindow::show_summary(int generation, int number, const QString& summary) {
    const auto found = pending_items_.find(number);
    // A result from an earlier listing or for a row that is no longer waiting is dropped; for
    // example, after refresh moves generation_ from 3 to 4, a queued summary tagged 3 is ignored.
    if (generation != generation_ || found == pending_items_.end()) return;
    found->second->setText(kSummary, summary);
    found->second->setToolTip(kSummary, summary);
    found->second->setForeground(kSummary, palette().brush(QPalette::Text));
    // Erasing the entry makes summaries_pending() false once the last waiting row is filled.
    pending_items_.erase(found);
}

void HistoryWindow::fill_devices() {
    TV_Devices_->clear();
    TV_Converters_->clear();
    const project::DeviceLog log = project::read_device_log(session_.configuration_path());
    // The log is walked from its end, so the last recorded send is listed first.
    for (auto it = log.sends.rbegin(); it != log.sends.rend(); ++it) {
        auto* item = new QTreeWidgetItem(TV_Devices_, {QString::number(it->number), qs(it->time), qs(it->user),
                                                       qs(it->address), QString::number(it->product_code),
                                                       QString::number(it->version), qs(it->status)});
        QString files;
        for (const project::VersionFile& file : it->files)
            files += QStringLiteral("%1%2  %3").arg(files.isEmpty() ? "" : "\n", qs(file.name), qs(file.sha256));
        item->setToolTip(0, files.isEmpty() ? QStringLiteral("No configuration files sent") : files);
    }
    // One row per address, holding the last send that last_sent_per_address picked for it.
    for (const auto& [address, send] : project::last_sent_per_address(log))
        new QTreeWidgetItem(TV_Converters_,
                            {qs(address), QString::number(send.version), qs(send.time), qs(send.status)});
}

std::vector<int> HistoryWindow::selected_versions() const {
    std::vector<int> numbers;
    for (const QTreeWidgetItem* item : TV_Versions_->selectedItems())
        numbers.push_back(item->data(kNumber, Qt::UserRole).toInt());
    // Sorted in ascending order, so with two versions selected the lower number goes to the left
    // whatever order they were clicked in.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool HistoryWindow::compare_with_files_now() {
    const std::vector<int> numbers = selected_versions();
    // Exactly one version must be selected; none or several is reported and nothing is compared.
    if (numbers.size() != 1) {
        show_error(this, "Select the version to compare with the files now.");
        return false;
    }
    const std::filesystem::path project = session_.configuration_path();
    // A version of std::nullopt on the right side stands for the configuration's files as they are
    // now, matching the "now" title.
    return show_comparison({project, numbers[0]}, {project, std::nullopt},
                           version_name(session_.configuration_name(), numbers[0]),
                           QStringLiteral("%1 now").arg(qs(session_.configuration_name())));
}

bool HistoryWindow::compare_two_versions() {
    const std::vector<int> numbers = selected_versions();
    if (numbers.size() != 2) {
        show_error(this, "Select the two versions to compare.");
        return false;
    }
    const std::filesystem::path project = session_.configuration_path();
    return show_comparison({project, numbers[0]}, {project, numbers[1]},
                           version_name(session_.configuration_name(), numbers[0]),
                           version_name(session_.configuration_name(), numbers[1]));
}

bool HistoryWindow::show_comparison(const project::HistorySide& left, const project::HistorySide& right,
                                    const QString& left_name, const QString& right_name) {
    const auto differences = project::compare_history_sides(session_.product_code(), left, right);
    // A failed comparison is reported with its message, and no window opens.
    if (!differences) {
        show_error(this, differences.failure().message);
        return false;
    }
    // One CompareWindow is made on the first comparison as a child of this dialog and reused by
    // every later one.
    if (compare_ == nullptr) compare_ = new CompareWindow(session_, this);
    compare_->show_fixed_sides(left_name, right_name, *differences);
    // open() shows it window-modal and returns at once, so this method returns true without
    // waiting for the window to close.
    compare_->open();
    return true;
}

bool HistoryWindow::restore_selected() {
    const std::vector<int> numbers = selected_versions();
    if (numbers.size() != 1) {
        show_error(this, "Select the version to restore.");
        return false;
    }
    const int number = numbers[0];
    // Nothing is restored unless the user answers yes.
    if (!ask_yes_no(this, "Restore version " + std::to_string(number) + " of " + session_.configuration_name() +
                              "?\nIts files replace the files now; the files now stay in the history."))
        return false;
    const auto restored =
        project::restore_version(session_.product_code(), session_.configuration_path(), number, "History window");
    if (!restored) {
        show_error(this, restored.failure().message);
        return false;
    }
    // A notice is shown as a warning, but the restore still counts as a success.
    if (!restored->notice.empty()) show_warning(this, restored->notice);
    // refresh() rewrites L_Status_, so the result is set after it; for example, restoring 5 with
    // restored->version 9 reads "Version 5 restored as version 9.".
    refresh();
    L_Status_->setText(QStringLiteral("Version %1 restored as version %2.").arg(number).arg(restored->version));
    return true;
}

}  // namespace braidor::ui

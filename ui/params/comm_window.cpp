/*
 * Edits a product variant's communication parameters in a dialog of collapsible group boxes. The
 * constructor builds one group box per group of the variant and one holder widget per row, with
 * controls chosen by the row's kind, and wires each control so that edits go into values_ and into
 * history_. Each showing reloads values_ from the parameter file or the defaults, recounts the
 * automatic byte count, refreshes every control under signal blockers and restarts the history.
 * Set_Lang sets the texts and measures the widths that relayout hands to comm_window_geometry to
 * place groups, rows and buttons. OK checks and saves; Cancel asks first when something changed.
 */
#include "params/comm_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/save_history.h"
#include "app/undo_controls.h"
#include "app/window_look.h"
#include "params/parameter_checks.h"
#include "params/parameter_file.h"
#include "params/variant_parameters.h"
#include "mbus/network_byte_counter.h"

namespace braidor::ui {
namespace {

using params::CommRow;
using params::RowControl;
using M = params::CommWindowMetrics;

// Height of every entry, list and octet; relayout centres labels and check boxes against it.
constexpr int kControlHeight = 21;
constexpr int kSubtitleTop = 50;
constexpr int kRadioFrameHeight = 42;

// Object names are a kind prefix followed by the row key, so each control of a row gets a distinct
// name.
QString object_name(const char* prefix, std::string_view key) { return QString::fromLatin1(prefix) + qs(key); }

QLineEdit* make_entry(QWidget* parent, std::string_view key) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(object_name("E_", key));
    return entry;
}

QLabel* make_label(QWidget* parent, std::string_view key) {
    auto* label = new QLabel(parent);
    label->setObjectName(object_name("L_", key));
    return label;
}

QCheckBox* make_check(QWidget* parent, std::string_view key) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(object_name("CB_", key));
    return box;
}

// Row keys are views; the parameter set and the comparisons below take std::string.
std::string key_of(const CommRow& row) { return std::string(row.key); }

// The octet keys of an octets or gateway row.
std::string octet_key(const CommRow& row, int i) { return std::string(row.key) + std::to_string(i + 1); }

}  // namespace

// The entries still tell that editing finished while the window is taken
// down and loses the focus, after its members are gone: they tell nobody.
TFParGen::~TFParGen() {
    // Only the line edits are disconnected, since they are the ones whose editingFinished is
    // connected to this dialog.
    for (QLineEdit* entry : findChildren<QLineEdit*>()) disconnect(entry, nullptr, this, nullptr);
}

TFParGen::TFParGen(app::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("TFParGen");
    // Values that the user cannot change look so.
    setStyleSheet("QLineEdit:read-only { background: rgb(236, 236, 230); }");
    const int code = session_.product_code();
    // values_ first holds the variant's defaults so the controls can be built and filled; FormShow
    // replaces it on every showing.
    values_.emplace(*params::variant_parameters(code));
    apply_window_look(this, M::kClientWidth, 200);
    L_SW_Code_ = add_software_code_label(this, session_.variant().software_code, code == 2004 ? 18 : 24);
    L_SW_Desc_ = add_label(this, "L_SW_Desc", 16, kSubtitleTop);
    QFont bold = L_SW_Desc_->font();
    bold.setBold(true);
    L_SW_Desc_->setFont(bold);

    // Every group box of the window; those the variant does not use stay hidden.
    for (const params::GroupBox box : params::comm_window_groups(code)) {
        // Both toggles share one spot in the top right corner of the box; relayout makes only one
        // of them visible at a time.
        GroupWidgets group;
        group.box = new QGroupBox(this);
        group.box->setObjectName(qs(params::group_name(box)));
        group.collapse = new QToolButton(group.box);
        group.collapse->setObjectName("Btn_Collapse");
        group.collapse->setArrowType(Qt::UpArrow);
        group.expand = new QToolButton(group.box);
        group.expand->setObjectName("Btn_Expand");
        group.expand->setArrowType(Qt::DownArrow);
        for (QToolButton* button : {group.collapse, group.expand}) {
            button->setAutoRaise(true);
            button->setGeometry(M::kGroupWidth - M::kToggleSize - 6, 2, M::kToggleSize, M::kToggleSize);
        }
        connect(group.collapse, &QToolButton::clicked, this, [this, box] { collapse_group(box, true); });
        connect(group.expand, &QToolButton::clicked, this, [this, box] { collapse_group(box, false); });
        groups_[box] = group;
    }
    // All rows are gathered first; the group a row belongs to comes from row_box and can depend on
    // the variant.
    for (const CommRow* row : params::comm_rows_of(code)) {
        RowWidgets widgets;
        widgets.row = row;
        widgets.box = params::row_box(*row, values_->variant());
        rows_.push_back(widgets);
    }
    // Octet entries are collected per group in row order, which is the order the "." key walks in
    // eventFilter.
    for (RowWidgets& widgets : rows_) {
        GroupWidgets& group = groups_[widgets.box];
        build_row(widgets, group.box);
        for (QLineEdit* octet : widgets.octets)
            if (octet) group.octets.push_back(octet);
        connect_row(widgets);
    }

    // OK is the default button, so Enter in an entry tries to save.
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_OK_->setDefault(true);
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    connect(Btn_OK_, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &TFParGen::reject);
    // The undo controls call back into Undo and Redo, which both go through show_after_history.
    undo_ = new UndoControls(this, [this] { Undo(); }, [this] { Redo(); });
    for (const RowWidgets& w : rows_) {
        // Every row is looked at through the same five slots; the slots a row does not use are
        // null and skipped.
        for (QLineEdit* entry : {w.entry, w.octets[0], w.octets[1], w.octets[2], w.octets[3]}) {
            if (!entry) continue;
            undo_->take_keys_from(entry);
            // Typing after leaving the entry is a step of its own.
            connect(entry, &QLineEdit::editingFinished, this, [this] { history_.seal(); });
        }
    }
    // Tab order is set once all groups, rows and buttons exist.
    set_tab_order();

    // Lists are still empty here, so their index is set again when Set_Lang fills them.
    show_values();
    Set_Lang();
}

void TFParGen::set_tab_order() {
    // The groups are made before their rows: Tab reads each group from its
    // toggle down its rows, the groups one under the other, then OK and Cancel.
    QWidget* previous = nullptr;
    // Chains each control after the one before; the first call only remembers it.
    const auto next = [&](QWidget* control) {
        if (previous != nullptr) setTabOrder(previous, control);
        previous = control;
    };
    for (const params::GroupBox box : params::comm_window_groups(session_.product_code())) {
        next(groups_[box].collapse);
        next(groups_[box].expand);
        for (const RowWidgets& row : rows_) {
            if (row.box != box) continue;
            // findChildren yields the row's controls in creation order; labels and dots have no
            // Tab focus and drop out.
            for (QWidget* control : row.holder->findChildren<QWidget*>())
                if (control->focusPolicy() & Qt::TabFocus) next(control);
        }
    }
    next(Btn_OK_);
    next(Btn_Cancel_);
}

void TFParGen::build_row(RowWidgets& w, QWidget* group) {
    const CommRow& row = *w.row;
    w.holder = new QWidget(group);
    w.holder->setObjectName(object_name("Row_", row.key));
    // Four entries with a dot label between each pair; every entry is filtered for the "." key.
    const auto add_octets = [&] {
        for (int i = 0; i < 4; ++i) {
            w.octets[i] = make_entry(w.holder, octet_key(row, i));
            w.octets[i]->setAlignment(Qt::AlignCenter);
            w.octets[i]->installEventFilter(this);
            if (i < 3) {
                w.dots[i] = new QLabel(".", w.holder);
                w.dots[i]->setObjectName("L_Dot");
                w.dots[i]->setAlignment(Qt::AlignCenter);
            }
        }
    };
    switch (row.control) {
    case RowControl::entry:
        w.label = make_label(w.holder, row.key);
        w.entry = make_entry(w.holder, row.key);
        // Such an entry is filtered too, but it is not in any group's octet list, so "." is only
        // swallowed and the focus stays.
        if (row.swallows_dot) w.entry->installEventFilter(this);
        // A label_line2 of zero or more names the text of a second label line; the row then needs
        // more height.
        if (row.label_line2 >= 0) w.label2 = make_label(w.holder, std::string(row.key) + "_2");
        if (!row.side_key.empty()) w.side = make_check(w.holder, row.side_key);
        break;
    case RowControl::list:
        w.label = make_label(w.holder, row.key);
        w.list = new QComboBox(w.holder);
        w.list->setObjectName(object_name("DD_", row.key));
        break;
    case RowControl::check:
        w.check = make_check(w.holder, row.key);
        break;
    case RowControl::check_entry:
        w.check = make_check(w.holder, row.key);
        w.entry = make_entry(w.holder, row.entry_key);
        break;
    case RowControl::octets:
        w.label = make_label(w.holder, row.key);
        add_octets();
        break;
    case RowControl::gateway:
        w.check = make_check(w.holder, row.entry_key);
        add_octets();
        break;
    case RowControl::radio_pair:
        w.frame = new QGroupBox(w.holder);
        w.frame->setObjectName(object_name("GB_", row.key));
        for (int i = 0; i < 2; ++i) {
            w.radios[i] = new QRadioButton(w.frame);
            w.radios[i]->setObjectName(object_name("RB_", row.key) + QString::number(i));
        }
        break;
    }
    // Alt and the label's mnemonic go to the row's control.
    if (w.label != nullptr) {
        // The buddy is the entry, else the list, else the first octet; check-only rows have no
        // label and get none.
        QWidget* control = w.entry ? static_cast<QWidget*>(w.entry) : w.list ? static_cast<QWidget*>(w.list) : w.octets[0];
        w.label->setBuddy(control);
    }
    const params::KeyDescriptor* field = values_->variant().find(key_of(row));
    // Fixed fields can be seen but not changed: the entry turns read-only and greyed by the style
    // sheet, the list is disabled.
    if (field != nullptr && field->fixed) {
        if (w.entry) w.entry->setReadOnly(true);
        if (w.list) w.list->setEnabled(false);
    }
}

void TFParGen::connect_row(RowWidgets& w) {
    const CommRow& row = *w.row;
    const std::string key = key_of(row);
    if (w.entry) {
        // A check_entry row keeps its check box under the row key and its text under entry_key.
        const std::string entry_key = row.control == RowControl::check_entry ? std::string(row.entry_key) : key;
        // Passing typing as true lets the history merge keystrokes into one step until
        // editingFinished seals it.
        connect(w.entry, &QLineEdit::textChanged, this, [this, entry_key](const QString& text) {
            values_->set_text(entry_key, to_utf8(text));
            changed(entry_key, true);
        });
    }
    for (int i = 0; i < 4; ++i) {
        if (!w.octets[i]) continue;
        connect(w.octets[i], &QLineEdit::textChanged, this, [this, k = octet_key(row, i)](const QString& text) {
            values_->set_text(k, to_utf8(text));
            changed(k, true);
        });
    }
    if (w.list) {
        // Lists store the chosen item's index, not its text.
        connect(w.list, &QComboBox::currentIndexChanged, this, [this, key](int item) {
            values_->set_item(key, item);
            changed(key);
        });
    }
    if (w.check) {
        // A gateway row's check box is stored under entry_key, the same flag that enables its
        // octets.
        const std::string flag = row.control == RowControl::gateway ? std::string(row.entry_key) : key;
        connect(w.check, &QCheckBox::toggled, this, [this, flag](bool on) {
            // The automatic count is handled as a whole by Auto_Calc_Click, which sets the value
            // and records the history itself.
            if (flag == params::kAutoCalcKey) return Auto_Calc_Click(on);
            values_->set_flag(flag, on);
            changed(flag);
        });
    }
    if (w.side) {
        connect(w.side, &QCheckBox::toggled, this, [this, side = std::string(row.side_key)](bool on) {
            values_->set_flag(side, on);
            changed(side);
        });
    }
    // Only the second radio is connected: it toggles whenever the choice changes either way, and
    // on means the second one is chosen.
    if (w.radios[1]) {
        connect(w.radios[1], &QRadioButton::toggled, this, [this](bool on) { Single_Slave_Click(on); });
    }
}

void TFParGen::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    const int code = session_.product_code();
    setWindowTitle(qs(t[params::kCommWindowTitleText]));
    set_label_text(L_SW_Desc_, t[params::kCommWindowSubtitleText]);
    for (auto& [box, group] : groups_) group.box->setTitle(label_caption(params::group_caption(box, code, t)));
    // Widths are measured again on every call, because the texts of another language change them.
    label_widths_.assign(rows_.size(), 0);
    control_widths_.assign(rows_.size(), 0);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        RowWidgets& w = rows_[i];
        const std::string text = params::row_label(*w.row, t);
        if (w.label) set_label_text(w.label, text);
        if (w.label2) set_label_text(w.label2, t[w.row->label_line2]);
        if (w.check) {
            w.check->setText(label_caption(text));
            w.check->adjustSize();
        }
        if (w.side) {
            w.side->setText(label_caption(t[w.row->side_label]));
            w.side->adjustSize();
        }
        if (w.frame) {
            w.frame->setTitle(label_caption(text));
            for (int r = 0; r < 2; ++r) {
                w.radios[r]->setText(label_caption(t[w.row->item_pair[r]]));
                w.radios[r]->adjustSize();
            }
        }
        if (w.list) {
            const params::KeyDescriptor* field = values_->variant().find(key_of(*w.row));
            // Without the blocker, clearing and refilling the list would write a new index into
            // values_ and record a history step.
            const QSignalBlocker blocker(w.list);
            w.list->clear();
            for (const std::string& item : params::row_items(*w.row, *field, t)) w.list->addItem(qs(item));
            w.list->setCurrentIndex(values_->item(field->key));
        }
        int width = 0;
        if (w.label) width = w.label->sizeHint().width();
        if (w.label2) width = std::max(width, w.label2->sizeHint().width());
        // A check box carries the row's text itself, so its width replaces any label width.
        if (w.check) width = w.check->sizeHint().width();
        // Two radio buttons side by side, each in half the frame.
        if (w.frame) width = 2 * std::max(w.radios[0]->sizeHint().width(), w.radios[1]->sizeHint().width()) + 30;
        label_widths_[i] = width;
        if (w.list) control_widths_[i] = w.list->sizeHint().width();
    }
    Btn_OK_->setText(button_caption(t[params::kOkText]));
    Btn_Cancel_->setText(button_caption(t[params::kCancelText]));
    relayout();
    // Mnemonics are assigned only after every caption has its final text.
    assign_mnemonics(this);
}

void TFParGen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keep_top_on_screen();
    // Values are loaded before the focus is set, so the first field already shows its loaded
    // value.
    FormShow();
    focus_first_field();
}

void TFParGen::focus_first_field() {
    // Typing goes into the first field from the moment the window opens.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (w->window() != this || !w->isVisibleTo(this) || !w->isEnabled()) continue;
        // Buttons and group toggles are passed over, so the focus lands on an entry, list or check
        // box.
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void TFParGen::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Runs again each time the window is activated, not only when it is shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) keep_top_on_screen();
}

void TFParGen::keep_top_on_screen() {
    // A window whose top edge lies above the screen comes down to its top.
    if (const QScreen* screen = this->screen()) {
        const int top = screen->availableGeometry().top();
        // Only the vertical position changes; the window keeps its left edge.
        if (frameGeometry().top() < top) move(x(), top);
    }
}

// Counts again from the project's network file on every call, so it follows changes made since the
// last one.
params::NetworkByteCounter TFParGen::counter() const {
    return mbus::project_network_counter(session_.configuration_path());
}

void TFParGen::FormShow() {
    const int code = session_.product_code();
    const params::VariantParameters& variant = values_->variant();
    // Without a configuration the poll counts stay empty; Btn_OKClick checks against them.
    polls_ =
        session_.has_configuration() ? params::count_polls(code, session_.configuration_path()) : params::PollCounts{};
    std::string unreadable;
    if (session_.has_configuration()) {
        params::LoadedParameters loaded = params::load_parameters(variant, session_.files().parameter_file());
        // The loaded values are used even when the file was unreadable; the message tells the user
        // they are the defaults.
        values_.emplace(std::move(loaded.values));
        if (loaded.state == params::FileState::unreadable) unreadable = loaded.problem;
    } else {
        values_.emplace(variant);
    }
    // Set_Lang fills the lists and measures widths for the values just loaded, before show_values
    // sets their state.
    Set_Lang();
    // Recounting before show_values lets the byte entry show the counted value.
    const Status counted = params::refresh_auto_count(*values_, counter());
    show_values();
    // Loading is not an edit: Cancel must not ask, and the history starts from the loaded values.
    Is_Change_ = false;
    history_.start(*values_);
    show_history();
    relayout();

    // Told once per showing, over the window that shows the defaults.
    std::vector<std::string> messages;
    if (!unreadable.empty())
        messages.push_back("The parameter file " + session_.files().parameter_file().string() + " could not be read (" +
                           unreadable + "). The window shows the default values; OK writes them over the file.");
    if (!counted) messages.push_back(counted.message());
    if (!messages.empty())
        QTimer::singleShot(0, this, [this, messages] {
            for (const std::string& message : messages) show_error(this, message);
        });
}

void TFParGen::set_entry_limit(QLineEdit* entry, const std::string& key) {
    // A text already longer than the entry's limit is kept whole, never cut.
    const int limit = params::entry_limit(*values_, key);
    const int length = static_cast<int>(entry->text().size());
    // With a limit of 8 and a text of 10 characters the entry allows 10; a limit of zero or less
    // gives QLineEdit's default of 32767.
    entry->setMaxLength(limit > 0 ? std::max(limit, length) : 32767);
}

void TFParGen::show_row(const RowWidgets& w) {
    const CommRow& row = *w.row;
    const std::string key = key_of(row);
    const params::ParameterSet& v = *values_;
    const auto set_entry = [&](QLineEdit* entry, const std::string& entry_key) {
        const QSignalBlocker blocker(entry);
        // The old limit is lifted first, since QLineEdit cuts a new text down to its maximum
        // length.
        entry->setMaxLength(32767);
        // The text is only set when it differs, so the cursor and selection of an unchanged entry
        // stay put.
        if (entry->text() != qs(v.text(entry_key))) entry->setText(qs(v.text(entry_key)));
        set_entry_limit(entry, entry_key);
    };
    const auto set_check = [](QCheckBox* box, bool on) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    };
    switch (row.control) {
    case RowControl::entry:
        set_entry(w.entry, key);
        // The byte count entry is disabled while the automatic count fills it.
        if (key == params::kNumberByteOutKey) w.entry->setEnabled(!params::auto_count_on(v));
        break;
    case RowControl::list: {
        const QSignalBlocker blocker(w.list);
        w.list->setCurrentIndex(v.item(key));
        break;
    }
    case RowControl::check:
        set_check(w.check, v.flag(key));
        break;
    case RowControl::check_entry:
        set_check(w.check, v.flag(key));
        set_entry(w.entry, std::string(row.entry_key));
        // The entry of a check_entry row can only be used while its check box is ticked.
        w.entry->setEnabled(v.flag(key));
        break;
    case RowControl::gateway:
        set_check(w.check, v.flag(row.entry_key));
        break;
    case RowControl::octets:
        break;
    case RowControl::radio_pair: {
        const QSignalBlocker first(w.radios[0]);
        const QSignalBlocker second(w.radios[1]);
        // A set flag selects the second radio, matching the connection in connect_row.
        w.radios[v.flag(key) ? 1 : 0]->setChecked(true);
        break;
    }
    }
    // Octets belong to octets and gateway rows; for a gateway row they follow its check box.
    for (int i = 0; i < 4; ++i) {
        if (!w.octets[i]) continue;
        set_entry(w.octets[i], octet_key(row, i));
        if (row.control == RowControl::gateway) w.octets[i]->setEnabled(v.flag(row.entry_key));
    }
    if (w.side) set_check(w.side, v.flag(row.side_key));
}

void TFParGen::show_values() {
    for (const RowWidgets& w : rows_) show_row(w);
}

void TFParGen::changed(const std::string& key, bool typing) {
    Is_Change_ = true;
    history_.record(key, *values_, session_.texts(), typing);
    show_history();
    // Controls that follow this one: an entry beside its check box, the
    // gateway octets, an entry whose limit depends on the field.
    for (const RowWidgets& w : rows_) {
        // Only rows that hold the changed key among their keys need updating.
        const std::vector<std::string> keys = params::row_keys(*w.row);
        if (std::ranges::find(keys, key) == keys.end()) continue;
        if (w.row->control == RowControl::check_entry && key == w.row->key) w.entry->setEnabled(values_->flag(key));
        if (w.row->control == RowControl::gateway && key == w.row->entry_key)
            for (QLineEdit* octet : w.octets) octet->setEnabled(values_->flag(key));
        // The side check box changes the entry's limit, so the limit is worked out again.
        if (w.side && key == w.row->side_key) set_entry_limit(w.entry, std::string(w.row->key));
    }
    // Some keys change which rows show or how wide they are: every side-check row gets its limit
    // again and the window is laid out anew.
    if (params::changes_layout(values_->variant(), key)) {
        for (const RowWidgets& w : rows_)
            if (w.side) set_entry_limit(w.entry, std::string(w.row->key));
        relayout();
    }
}

void TFParGen::Auto_Calc_Click(bool on) {
    Is_Change_ = true;
    // The history step is recorded even when the change failed, with whatever values
    // set_auto_count left behind.
    const Status done = params::set_auto_count(*values_, on, counter(), session_.texts());
    history_.record(params::kAutoCalcKey, *values_, session_.texts(), false);
    show_history();
    for (const RowWidgets& w : rows_) {
        const std::string key = key_of(*w.row);
        // Redraws both the check box and the byte count entry, whose enabled state depends on the
        // flag.
        if (key == params::kAutoCalcKey || key == params::kNumberByteOutKey) show_row(w);
    }
    if (!done) show_error(this, done.message());
}

void TFParGen::Single_Slave_Click(bool on) {
    Is_Change_ = true;
    const Status done = params::set_single_slave_mode(*values_, on, session_.texts());
    history_.record(params::kWorkingModeKey, *values_, session_.texts(), false);
    show_history();
    // On failure the working mode row is redrawn from values_, so the radios show what was
    // actually kept.
    if (done) return;
    // Normal Mode is selected again once the message is shown.
    for (const RowWidgets& w : rows_)
        if (w.row->key == params::kWorkingModeKey) show_row(w);
    show_error(this, done.message());
}

void TFParGen::collapse_group(params::GroupBox box, bool collapse) {
    if (collapse)
        collapsed_.insert(box);
    else
        collapsed_.erase(box);
    GroupWidgets& group = groups_[box];
    // Read before relayout, which hides the toggle that was clicked and would take its focus away.
    const bool had_focus = group.collapse->hasFocus() || group.expand->hasFocus();
    relayout();
    // The keyboard stays on the group's toggle, which has turned round.
    if (had_focus) (collapse ? group.expand : group.collapse)->setFocus(Qt::OtherFocusReason);
}

void TFParGen::relayout() {
    const params::CommWindowGeometry geometry =
        params::comm_window_geometry(*values_, collapsed_, label_widths_, control_widths_);
    // Only the groups that no longer show are hidden: hiding the group of
    // the focused control would send the focus elsewhere.
    for (auto& [box, group] : groups_)
        if (std::ranges::none_of(geometry.groups, [&](const params::GroupGeometry& g) { return g.box == box; }))
            group.box->hide();
    for (const params::GroupGeometry& placed : geometry.groups) {
        GroupWidgets& group = groups_[placed.box];
        group.box->setGeometry(M::kGroupLeft, placed.top, geometry.group_width, placed.height);
        for (QToolButton* toggle : {group.collapse, group.expand})
            toggle->move(geometry.group_width - M::kToggleSize - 6, 2);
        group.box->show();
        group.collapse->setVisible(placed.expanded);
        group.expand->setVisible(!placed.expanded);
        for (const params::RowGeometry& row : placed.rows) {
            auto found = std::ranges::find_if(rows_, [&](const RowWidgets& w) { return w.row == row.row; });
            if (found == rows_.end()) continue;
            RowWidgets& w = *found;
            w.holder->setGeometry(0, row.top, geometry.group_width, row.height);
            w.holder->setVisible(row.visible);
            if (!row.visible) continue;
            // Beside a label over two lines, the control stands by its second line.
            const int control_top = w.label2 ? row.height - kControlHeight - 1 : (row.height - kControlHeight) / 2;
            if (w.label) {
                const int label_top = w.label2 ? 0 : control_top + (kControlHeight - w.label->sizeHint().height()) / 2;
                w.label->move(M::kLabelLeft, label_top);
            }
            if (w.label2)
                w.label2->move(M::kLabelLeft, control_top + (kControlHeight - w.label2->sizeHint().height()) / 2);
            if (w.check)
                w.check->move(M::kLabelLeft, control_top + (kControlHeight - w.check->sizeHint().height()) / 2);
            if (w.entry) w.entry->setGeometry(row.control_left, control_top, row.control_width, kControlHeight);
            if (w.list) w.list->setGeometry(row.control_left, control_top, row.control_width, kControlHeight);
            for (int i = 0; i < 4; ++i) {
                if (!w.octets[i]) continue;
                // With control_left 100, width 30 and a gap of 8, the third octet starts at 176
                // and its dot at 206.
                const int left = row.control_left + i * (row.control_width + M::kOctetGap);
                w.octets[i]->setGeometry(left, control_top, row.control_width, kControlHeight);
                if (i < 3) w.dots[i]->setGeometry(left + row.control_width, control_top, M::kOctetGap, kControlHeight);
            }
            if (w.side) {
                // Whether the side check box appears depends on the current values, so it is
                // decided on every layout.
                const bool shown = params::side_shown(*w.row, *values_);
                w.side->setVisible(shown);
                if (shown)
                    w.side->move(row.side_left, control_top + (kControlHeight - w.side->sizeHint().height()) / 2);
            }
            if (w.frame) {
                // The frame spans the group less a margin each side; the second radio starts at
                // its middle.
                w.frame->setGeometry(M::kLabelLeft, 0, geometry.group_width - 2 * M::kLabelLeft, kRadioFrameHeight);
                w.radios[0]->move(10, 18);
                w.radios[1]->move((geometry.group_width - 2 * M::kLabelLeft) / 2, 18);
            }
        }
    }
    Btn_OK_->setGeometry(geometry.ok_left, geometry.buttons_top, M::kButtonWidth, M::kButtonHeight);
    Btn_Cancel_->setGeometry(geometry.cancel_left, geometry.buttons_top, M::kButtonWidth, M::kButtonHeight);
    // The window takes exactly the size the geometry works out; the user cannot resize it.
    setFixedSize(geometry.client_width, geometry.client_height);
    undo_->place(geometry.client_width - 8, 8);
}

void TFParGen::show_history() { undo_->show_steps(history_.undo_text(), history_.redo_text()); }

void TFParGen::show_after_history(const params::ParameterSet* values) {
    // A null pointer means there is no step to undo or redo, and nothing changes.
    if (!values) return;
    *values_ = *values;
    // Stepping through the history counts as a change, so Cancel asks before throwing it away.
    Is_Change_ = true;
    show_values();
    relayout();
    show_history();
}

void TFParGen::Undo() { show_after_history(history_.undo()); }

void TFParGen::Redo() { show_after_history(history_.redo()); }

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    // Every event other than a typed "." goes on to the default handling.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != ".")
        return QDialog::eventFilter(watched, event);
    // "." moves on to the next octet entry of the same group; it is never typed.
    for (auto& [box, group] : groups_) {
        const auto at = std::ranges::find(group.octets, watched);
        // The list holds every octet of the group, so the last octet of one row leads to the first
        // of the next; the group's very last octet has no next.
        if (at == group.octets.end() || at + 1 == group.octets.end()) continue;
        QLineEdit* next = *(at + 1);
        // A disabled or hidden next octet gets no focus; the dot is still swallowed.
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
        }
    }
    return true;
}

void TFParGen::Btn_OKClick() {
    // Checked against the poll counts taken when the window was shown; nothing is written while
    // the check fails.
    const Status checked = params::controllo_dati(*values_, polls_, session_.texts());
    if (!checked) {
        show_error(this, checked.message());
        return;
    }
    const Status saved = params::save_parameters(*values_, session_.files().parameter_file());
    if (!saved) {
        show_error(this, saved.message());
        return;
    }
    // The save is recorded only after the file was written without error.
    record_saved(this, session_, "Set Communication");
    accept();
}

void TFParGen::reject() {
    // Asks only when something changed; answering no keeps the window open with its edits.
    if (Is_Change_ && !ask_yes_no(this, session_.texts()[params::kExitWithoutSavingText])) return;
    QDialog::reject();
}

}  // namespace braidor::ui

/*
 * Helpers for fixed-size windows: the shared font and background, labels, link labels, OK and
 * Cancel pairs, and captions with mnemonics. keep_after_caption, widen_to_captions and
 * grow_to_width each record a control's first x or width in a dynamic property through placed.
 * Repeated calls therefore measure from where the control was first placed, and shifts do not add
 * up. assign_mnemonics gathers button and buddy-label captions in focus order, ranks them, keeps
 * the letters already marked and has with_mnemonic mark the rest.
 */
#include "app/window_look.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QPalette>
#include <QWidget>

#include "app/qt_text.h"

#include <algorithm>
#include <vector>

namespace braidor::ui {

void apply_window_look(QWidget* window, int width, int height) {
    QFont font("Verdana");
    font.setPointSize(8);
    window->setFont(font);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(248, 247, 237));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFixedSize(width, height);
}

QLabel* add_software_code_label(QWidget* window, std::string_view software_code, int point_size) {
    QLabel* label = add_label(window, "L_SW_Code", 16, 8);
    QFont font = label->font();
    font.setPointSize(point_size);
    label->setFont(font);
    label->setStyleSheet("color: rgb(128, 128, 128);");
    label->setText(qs(software_code));
    // Sized after the font and text are set, so the label fits the larger point size.
    label->adjustSize();
    return label;
}

QLabel* add_label(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(left, top);
    return label;
}

}  // namespace braidor::ui

namespace braidor::ui {

QLabel* add_heading(QWidget* parent, int left, int top) {
    QLabel* label = add_label(parent, "L_Title", left, top);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void set_label_text(QLabel* label, const std::string& text) {
    label->setText(label_caption(text));
    label->adjustSize();
}

namespace {

// The x or width a control was placed at, kept the first time it moves.
int placed(QWidget* control, const char* property, int now) {
    // Only the first call stores `now`; later calls ignore it. A control first at x 120 and since
    // moved to 150 still yields 120.
    if (control->property(property).isNull()) control->setProperty(property, now);
    return control->property(property).toInt();
}

}  // namespace

void keep_after_caption(QWidget* caption, std::initializer_list<QWidget*> row) {
    if (row.size() == 0) return;
    const int needed = caption->x() + caption->sizeHint().width() + kLabelGap;
    // The shift is taken from the first control alone, so the row must be given left to right.
    // Example: caption at x 10 with hint width 100 needs 116; a first control placed at 110 gives
    // a shift of 6, and every control moves 6 right. A shorter caption gives 0 and puts them back.
    const int shift = std::max(0, needed - placed(*row.begin(), "braidor_own_left", (*row.begin())->x()));
    for (QWidget* control : row) control->move(placed(control, "braidor_own_left", control->x()) + shift, control->y());
}

void widen_to_captions(QWidget* parent) {
    std::vector<QAbstractButton*> boxes;
    for (QCheckBox* box : parent->findChildren<QCheckBox*>()) boxes.push_back(box);
    for (QRadioButton* radio : parent->findChildren<QRadioButton*>()) boxes.push_back(radio);
    for (QAbstractButton* box : boxes)
        box->resize(std::max(placed(box, "braidor_own_width", box->width()), box->sizeHint().width()), box->height());
}

void grow_to_width(QWidget* window, int own_width, int needed_width, std::initializer_list<QWidget*> right_side) {
    const int width = std::max(own_width, needed_width);
    window->setFixedWidth(width);
    // Example: own width 400 and needed 450 give a window 450 wide; a right-side control placed at
    // x 360 moves to 410.
    for (QWidget* control : right_side)
        control->move(placed(control, "braidor_own_left", control->x()) + width - own_width, control->y());
}

namespace {

// Arriving by Tab selects the link at once, where a plain label wants a
// second Tab for it.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(QWidget* parent) : QLabel(parent) {
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }
};

}  // namespace

QLabel* add_link_label(QWidget* parent, const char* name, int left, int top) {
    auto* label = new LinkLabel(parent);
    label->setObjectName(name);
    label->move(left, top);
    return label;
}

DialogButtons add_ok_cancel(QDialog* dialog, int right, int top) {
    DialogButtons buttons{new QPushButton(dialog), new QPushButton(dialog)};
    buttons.ok->setObjectName("Btn_OK");
    // With right 400, OK spans 221 to 306 and Cancel 315 to 400, a 9-pixel gap. Only Cancel is
    // connected here; the caller handles OK.
    buttons.ok->setGeometry(right - 179, top, 85, 28);
    buttons.ok->setDefault(true);
    buttons.cancel->setObjectName("Btn_Cancel");
    buttons.cancel->setGeometry(right - 85, top, 85, 28);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

namespace {

// A caption that takes a mnemonic: a button's, or the label's of a control
// (its buddy), which holds its text as written and shows the mark of its
// mnemonic; the label keeps the text as written in a property, so that the
// mark is set afresh on every call.
struct Caption {
    QAbstractButton* button = nullptr;
    QLabel* label = nullptr;
    QWidget* widget() const { return button ? static_cast<QWidget*>(button) : label; }
    QString text() const {
        if (button) return button->text();
        // A label still showing what set_text gave it returns its written text. Either way every
        // '&' comes back doubled, so a label brings no mark of its own and is marked afresh.
        if (label->text() == label->property("braidor_marked").toString())
            return label->property("braidor_written").toString().replace(u'&', QStringLiteral("&&"));
        return label->text().replace(u'&', QStringLiteral("&&"));
    }
    void set_text(const QString& marked) const {
        if (button) return button->setText(marked);
        label->setProperty("braidor_written", shown_text(marked));
        label->setProperty("braidor_marked", marked);
        label->setText(marked);
    }
    static QString shown_text(const QString& marked) {
        QString shown;
        // Removes each marking '&': "Sa&ve" gives "Save" and "A&&B" gives "A&B"; a trailing '&' is
        // kept.
        for (qsizetype i = 0; i < marked.size(); ++i) {
            if (marked[i] == u'&' && i + 1 < marked.size()) ++i;
            shown += marked[i];
        }
        return shown;
    }
};

}  // namespace

void assign_mnemonics(QWidget* window) {
    std::vector<QLabel*> labels;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() != nullptr && !label->isHidden() && !label->text().isEmpty()) labels.push_back(label);
    std::vector<Caption> captions;
    // Walks the focus chain once round, back to the window, skipping widgets of other windows. A
    // non-button contributes the labels that name it, so each label takes the focus position of
    // its control.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() != window) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->isHidden() && !button->text().isEmpty()) captions.push_back({button, nullptr});
            continue;
        }
        for (QLabel* label : labels)
            if (label->buddy() == w) captions.push_back({nullptr, label});
    }
    // The default button first, then what shows (not what waits on another
    // tab page), so that the captions in sight get the letters first.
    const auto rank = [window](const Caption& caption) {
        const auto* push = qobject_cast<const QPushButton*>(caption.button);
        if (push != nullptr && push->isDefault()) return 0;
        return caption.widget()->isVisibleTo(window) ? 1 : 2;
    };
    // Stable, so captions of equal rank keep focus order.
    std::ranges::stable_sort(captions, {}, rank);
    QString taken;
    // The mnemonics that captions bring with them keep their letters.
    for (const Caption& caption : captions)
        if (const QChar marked = mnemonic_of(caption.text()); !marked.isNull()) taken += marked;
    // This runs after every existing mark has been collected, so an earlier caption cannot take a
    // letter that a later one already carries.
    for (const Caption& caption : captions) caption.set_text(with_mnemonic(caption.text(), taken));
}

}  // namespace braidor::ui

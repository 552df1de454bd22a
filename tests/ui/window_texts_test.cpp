// Every window of every product code, in English and with every text of the
// text table made 40 % longer (as a language file may make them): no label,
// button, check box, group or column title is wider than its control, and
// no label touches the field beside it. The check reads widget geometry
// offscreen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/compare_window.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/qt_text.h"
#include "common/text.h"
#include "app/sites_window.h"
#include "app/soft_options_window.h"
#include "descriptors/profinet_file_name_dialog.h"
#include "mbus/meter_bus_window.h"
#include "mbus/new_node_dialog.h"
#include "mbus/scan_decode_window.h"
#include "params/comm_window.h"
#include "support/test_support.h"
#include "tables/can_info_window.h"
#include "tables/devicenet_offset_window.h"
#include "tables/snmp_mbus_window.h"
#include "tables/table_registry.h"
#include "tables/table_window.h"
#include "ui/ui_test_support.h"
#include "update/advance_functions_window.h"
#include "update/boot_tcp_window.h"

namespace braidor::ui {
namespace {

// The least room between a label's text and the field beside it.
constexpr int kLabelGap = 3;

using Make = std::function<std::unique_ptr<QWidget>(app::Session&)>;

// name appears in SCOPED_TRACE and lets a test skip a kind. make builds a fresh window from the
// session each time it is called.
struct WindowKind {
    std::string name;
    Make make;
};

// This is the factory for windows whose constructor takes only the session.
template <class Window>
Make with_session() {
    return [](app::Session& s) { return std::unique_ptr<QWidget>(new Window(s)); };
}

// Every window the product code has, by kind.
std::vector<WindowKind> windows_of(const app::Session& session) {
    const app::Variant& variant = session.variant();
    // These ten kinds are listed for every product code. Tables and step-dependent windows are
    // added after them.
    std::vector<WindowKind> kinds = {
        {"main", with_session<TFBraidoreFirmWare>()},
        {"new configuration", with_session<TFNew_Project>()},
        {"open configuration", with_session<TFOpenConf>()},
        {"about", [](app::Session& s) { return std::unique_ptr<QWidget>(new TFAbout(s.variant())); }},
        {"set communication", with_session<TFParGen>()},
        {"options", with_session<TFSoftOptions>()},
        {"advanced functions", with_session<TFAdvanceFunctions>()},
        {"update", with_session<TFBootTCP>()},
        {"site variants", with_session<SitesWindow>()},
        {"compare", with_session<CompareWindow>()},
    };
    // Each table of the product code gets its own window. It is named by window class and first
    // grid so failures can be told apart, and all of them share program_row_clipboard().
    for (const tables::TableEntry* table : tables::tables_of(session.product_code()))
        kinds.push_back({"table " + std::string(table->descriptor->window.window_class) + " " +
                             std::string(table->descriptor->grids.front().name),
                         [table](app::Session& s) {
                             return std::unique_ptr<QWidget>(new TableWindow(s, *table, program_row_clipboard()));
                         }});
    if (variant.shows_step(app::Step::ProfinetXml))
        kinds.push_back({"profinet file name", [](app::Session& s) {
                             return std::unique_ptr<QWidget>(
                                 new TFProfinetFileName(s, descriptors::CalendarDate{2024, 2, 3}));
                         }});
    if (variant.shows_step(app::Step::DNetOffset)) kinds.push_back({"devicenet offsets", with_session<DeviceNetOffsetWindow>()});
    // The receive and send windows are each added only when their step is shown. Both are named
    // "can info".
    for (const auto& [step, direction] : {std::pair{app::Step::CanRecInfo, tables::CanDirection::receive},
                                          std::pair{app::Step::CanSendInfo, tables::CanDirection::send}})
        if (variant.shows_step(step))
            kinds.push_back({"can info", [direction](app::Session& s) {
                                 return std::unique_ptr<QWidget>(new CanInfoWindow(s, direction));
                             }});
    if (variant.shows_step(app::Step::MBus)) {
        kinds.push_back({"m-bus network", with_session<TFMeter_Bus>()});
        kinds.push_back({"new node address", with_session<TFNewIDNode>()});
    }
    if (variant.shows_step(app::Step::ScanDecode)) kinds.push_back({"scan and decode", with_session<TFScanDecode>()});
    // Only code 21 gets this window, built with an empty node list.
    if (session.product_code() == 21)
        kinds.push_back({"m-bus snmp access", [](app::Session& s) {
                             return std::unique_ptr<QWidget>(new SnmpMbusWindow(s, {}));
                         }});
    return kinds;
}

// Every text of the table 40 % longer (at least two characters more).
void make_texts_longer(app::UiTextTable& texts) {
    // Blank texts are skipped, so they stay blank.
    for (int n = 0; n < app::UiTextTable::kSize; ++n) {
        const std::string text = texts[n];
        if (trim(text).empty()) continue;
        // (2s + 4) / 5 is 40 % of the length s, plus 0.8, rounded down, and never less than 2. A
        // text of 10 characters gets 4 x's, one of 20 gets 8, and one of 1 gets 2.
        const std::size_t more = std::max<std::size_t>(2, (text.size() * 2 + 4) / 5);
        texts.set(n, text + std::string(more, 'x'));
    }
}

bool inside_item_view(const QWidget* widget) {
    // Any item view among the ancestors returns true. Cell editors and index widgets inside a grid
    // are then left out of the checks.
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up)) return true;
    return false;
}

// The part of a widget that its window shows, in window coordinates (what
// its parents leave of it).
QRect shown_rect(const QWidget* widget, const QWidget* window) {
    // The widget's rectangle is cut by each ancestor up to and including the window. A 200 px
    // label inside a 150 px wide parent has 150 px shown.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window->parentWidget();
         up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown;
}

std::string describe(const QWidget* widget, const QString& text) {
    // The object name is used when set, else the class name, so a problem can be traced back to
    // the widget.
    const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    return name.toStdString() + " \"" + text.toStdString() + "\"";
}

// Where the text of a one-line label stands, in window coordinates.
QRect label_text_rect(const QLabel* label, const QWidget* window) {
    // The text width is the label's size hint, capped at the label's width, and then placed by
    // alignment. A 100 px right-aligned label with 60 px of text has its text starting 40 px from
    // its left edge.
    const int text_width = std::min(label->sizeHint().width(), label->width());
    QRect r(label->mapTo(window, QPoint(0, 0)), QSize(text_width, label->height()));
    if (label->alignment() & Qt::AlignRight) r.moveLeft(r.left() + label->width() - text_width);
    else if (label->alignment() & Qt::AlignHCenter) r.moveLeft(r.left() + (label->width() - text_width) / 2);
    return r;
}

bool is_field(const QWidget* w) {
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    // A line edit counts as a field only when it is not the inner edit of a combo or spin box, so
    // one field is not counted twice.
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return false;
}

// What the window shows cut or crowded.
std::vector<std::string> crowded_texts(QWidget* window) {
    std::vector<std::string> problems;
    const auto shown = [window](const QWidget* w) {
        // A widget is checked only if it belongs to this top-level, not a dialog it owns. It must
        // also be visible relative to the window, whether or not the window has been shown yet.
        return w->window() == window && w->isVisibleTo(window) && !inside_item_view(w);
    };
    const auto too_narrow = [&](const QWidget* w, const QString& text, int needed, int room) {
        if (needed > room)
            problems.push_back(describe(w, text) + " needs " + std::to_string(needed) + " px, has " +
                               std::to_string(room));
    };
    // Fields are gathered in a first pass so every label can be tested against all of them.
    std::vector<const QWidget*> fields;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (shown(w) && is_field(w)) fields.push_back(w);

    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!shown(w)) continue;
        // room is the width left after the parents cut the widget.
        const int room = shown_rect(w, window).width();
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Word-wrapped labels can fit by breaking lines, so only single-line text is measured.
            if (label->text().isEmpty() || label->wordWrap()) continue;
            too_narrow(label, label->text(), label->sizeHint().width(), room);
            // A separator (the dots between address octets) names no field.
            if (std::ranges::none_of(label->text(), [](QChar c) { return c.isLetterOrNumber(); })) continue;
            // Widening by kLabelGap on each side makes a field closer than 3 px count as touching.
            const QRect text = label_text_rect(label, window).adjusted(-kLabelGap, 0, kLabelGap, 0);
            for (const QWidget* field : fields)
                if (field != label->parentWidget() && text.intersects(shown_rect(field, window)))
                    problems.push_back(describe(label, label->text()) + " touches " + describe(field, QString()));
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const auto* box = static_cast<const QAbstractButton*>(w);
            if (!box->text().isEmpty()) too_narrow(box, box->text(), box->sizeHint().width(), room);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->text().isEmpty()) continue;
            // An icon adds its width plus 4 px. The text then needs a further 8 px of margin.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            int text = 0;  // the widest of its lines
            // The mnemonic '&' is removed because it is not drawn. A caption of several lines
            // needs only its widest line to fit.
            for (const QString& line : test::shown_caption(button->text()).split(u'\n'))
                text = std::max(text, button->fontMetrics().horizontalAdvance(line));
            too_narrow(button, button->text(), text + icon + 8, room);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            too_narrow(group, group->title(),
                       group->fontMetrics().horizontalAdvance(test::shown_caption(group->title())) + 16, room);
        } else if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
            // Only column titles are checked. Each visible section's title plus 8 px must fit its
            // section width.
            if (header->orientation() != Qt::Horizontal || header->model() == nullptr) continue;
            for (int s = 0; s < header->count(); ++s) {
                if (header->isSectionHidden(s)) continue;
                const QString title = header->model()->headerData(s, Qt::Horizontal).toString();
                if (title.trimmed().isEmpty()) continue;
                too_narrow(header, title, header->fontMetrics().horizontalAdvance(title) + 8, header->sectionSize(s));
            }
        }
    }
    return problems;
}

// The problems of every page of the window's tab widgets in turn.
std::vector<std::string> crowded_texts_on_every_page(QWidget* window) {
    // The current page is checked first. Each other visible page is then shown in turn and its
    // problems are prefixed with the page index. Each tab widget ends back on its original page,
    // and tab widgets not visible are skipped.
    std::vector<std::string> problems = crowded_texts(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window)) continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown || !tabs->isTabVisible(page)) continue;
            tabs->setCurrentIndex(page);
            for (std::string& problem : crowded_texts(window))
                problems.push_back("page " + std::to_string(page) + ": " + std::move(problem));
        }
        tabs->setCurrentIndex(shown);
    }
    return problems;
}

// The captions a window shows: title, labels, buttons, group and column
// titles, tab texts.
std::vector<std::pair<std::string, QString>> captions_of(QWidget* window) {
    // The window title comes first. Labels keep their raw text, while buttons and group titles
    // lose their mnemonic marks. Every tab text and every header section of either orientation is
    // included.
    std::vector<std::pair<std::string, QString>> captions = {{"window title", window->windowTitle()}};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        const std::string name = w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) captions.push_back({name, label->text()});
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) captions.push_back({name, test::shown_caption(button->text())});
        else if (auto* group = qobject_cast<QGroupBox*>(w)) captions.push_back({name, test::shown_caption(group->title())});
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) captions.push_back({name, tabs->tabText(i)});
        else if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int s = 0; s < header->count(); ++s)
                captions.push_back({name, header->model()->headerData(s, header->orientation()).toString()});
    }
    return captions;
}

// A window opened again after the language changed shows the new texts:
// none of its captions is still an English text of the table.
TEST(WindowLanguage, EveryWindowShowsTheNewLanguageWhenItOpensAgain) {
    test::test_application();
    // These product codes are used for this test.
    for (const int code : {1, 10, 21, 4, 8, 0, 33}) {
        test::ScratchDir home;
        app::Session session(code, home.path());
        ASSERT_TRUE(session.create_configuration("Plant1").ok());
        std::set<QString> english;
        for (int n = 0; n < app::UiTextTable::kSize; ++n) {
            // Only texts of four characters or more after trimming enter the set. They are stored
            // in the form a caption shows, through caption_text and shown_caption.
            const QString text = qs(trim(session.texts()[n]));
            if (text.size() >= 4) english.insert(test::shown_caption(qs(app::caption_text(trim(session.texts()[n])))));
        }
        for (const WindowKind& kind : windows_of(session)) {
            if (kind.name == "main") continue;  // the main window changes as the language is chosen
            SCOPED_TRACE("product code " + std::to_string(code) + ", " + kind.name);
            // Called before each window so the table starts again from the loaded language. The
            // previous round made every text longer.
            session.load_language();
            std::unique_ptr<QWidget> window = kind.make(session);
            // The window is first shown with the loaded texts. The table is then changed, and the
            // window is shown again, so it must read its texts anew on each show.
            window->show();
            window->hide();
            make_texts_longer(session.texts());
            window->show();
            // A longer text ends in added x's, so any caption still found among the English texts
            // was not read again.
            for (const auto& [name, caption] : captions_of(window.get()))
                EXPECT_EQ(english.count(caption.trimmed()), 0u) << name << " still shows \"" << caption.toStdString() << "\"";
            window->hide();
        }
    }
}

// The parameter is false for the English texts and true for texts made longer.
struct WindowTexts : ::testing::TestWithParam<bool> {
    WindowTexts() { test::test_application(); }
};

TEST_P(WindowTexts, NoTextIsCutAndEveryLabelKeepsItsGap) {
    const bool longer = GetParam();
    // Each product code gets its own scratch folder and configuration.
    for (const int code : app::product_codes()) {
        test::ScratchDir home;
        app::Session session(code, home.path());
        ASSERT_TRUE(session.create_configuration("Plant1").ok());
        // The texts are lengthened before any window is built.
        if (longer) make_texts_longer(session.texts());
        for (const WindowKind& kind : windows_of(session)) {
            SCOPED_TRACE("product code " + std::to_string(code) + ", " + kind.name);
            std::unique_ptr<QWidget> window = kind.make(session);
            window->show();
            // Each problem is added as a separate non-fatal failure, so one run lists all of them.
            for (const std::string& problem : crowded_texts_on_every_page(window.get())) ADD_FAILURE() << problem;
            window->hide();
        }
    }
}

// The name suffixes tell the English run from the longer-texts run.
INSTANTIATE_TEST_SUITE_P(Languages, WindowTexts, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TextsFortyPercentLonger" : "English");
                         });

}  // namespace
}  // namespace braidor::ui

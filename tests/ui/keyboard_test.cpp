// Every window driven from the keyboard alone: Tab reaches each control once
// in the order a person reads the window, Enter presses the main action,
// Escape closes, and no two captions of a window share a mnemonic.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/compare_window.h"
#include "app/converter_model_dialog.h"
#include "app/history_window.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/qt_text.h"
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
#include "tables/table_window.h"
#include "ui/ui_test_support.h"
#include "update/advance_functions_window.h"
#include "update/boot_tcp_window.h"

namespace braidor::ui {
namespace {

using Make = std::function<std::unique_ptr<QWidget>(app::Session&)>;

template <class Window>
std::unique_ptr<QWidget> with_session(app::Session& session) {
    return std::make_unique<Window>(session);
}

std::unique_ptr<QWidget> table_window(app::Session& session, app::Step step) {
    const tables::TableEntry* table = tables::table_for_step(session.product_code(), step);
    if (table == nullptr) return nullptr;
    return std::make_unique<TableWindow>(session, *table, program_row_clipboard());
}

// The options window with two language files to choose from.
std::unique_ptr<QWidget> options_with_languages(app::Session& session) {
    std::filesystem::create_directories(session.folders().language);
    for (const char* name : {"Deutsch", "English"})
        test::write_file(session.folders().language / (std::string(name) + ".lng"), "STR0001 = x\n");
    return std::make_unique<TFSoftOptions>(session);
}

struct KeyboardWindow {
    const char* name;
    int product_code;
    Make make;
    // The button that Enter presses from a control that is not a button;
    // empty where the window has no main action.
    const char* enter_presses;
    bool escape_closes;
    // What a person does first, once the window shows; may be empty.
    std::function<void(QWidget&)> after_show = {};
};

// The update window on its options page, after a converter answered.
std::unique_ptr<QWidget> update_window(app::Session& session) {
    session.settings().ip_address = "127.0.0.1";
    auto window = std::make_unique<TFBootTCP>(session);
    window->set_echo_channel_factory(test::answering_echo_channel);
    return window;
}
void go_to_options_page(QWidget& window) {
    test::child<QPushButton>(&window, "Btn_Ping")->click();
    test::child<QPushButton>(&window, "Btn_Next")->click();
    ASSERT_TRUE(test::child<QPushButton>(&window, "Btn_Update")->isVisible());
}

const KeyboardWindow kWindows[] = {
    {"main window", 9, with_session<TFBraidoreFirmWare>, "", false},
    {"main window with every step", 33, with_session<TFBraidoreFirmWare>, "", false},
    {"new configuration", 9, with_session<TFNew_Project>, "Btn_OK", true},
    {"open configuration", 9, with_session<TFOpenConf>, "Btn_OK", true},
    {"converter model", 9,
     [](app::Session& s) { return std::unique_ptr<QWidget>(new TFConverterModel(s.product_code())); }, "Btn_OK", true},
    {"about", 9,
     [](app::Session& s) { return std::unique_ptr<QWidget>(new TFAbout(s.variant(), nullptr, "/opt/braidor")); },
     "Btn_OK", true},
    {"set communication", 9, with_session<TFParGen>, "Btn_OK", true},
    {"set communication, SNMP", 18, with_session<TFParGen>, "Btn_OK", true},
    {"modbus master table", 4, [](app::Session& s) { return table_window(s, app::Step::ModMSetAccess); }, "Btn_OK",
     true},
    {"restart table", 8, [](app::Session& s) { return table_window(s, app::Step::ReStartDevicesCanopen); }, "Btn_OK",
     true},
    {"modbus tcp master table", 11, [](app::Session& s) { return table_window(s, app::Step::ModMSetAccess); },
     "Btn_OK", true},
    {"snmp access table", 18, [](app::Session& s) { return table_window(s, app::Step::SnmpTrap); }, "Btn_OK", true},
    {"j1939 receive table", 6, [](app::Session& s) { return table_window(s, app::Step::J1939RecFrame); }, "Btn_OK",
     true},
    {"pdo table", 8, [](app::Session& s) { return table_window(s, app::Step::PdoCanopen); }, "Btn_OK", true},
    {"dmx default values", 22, [](app::Session& s) { return table_window(s, app::Step::DmxDefault); }, "Btn_OK",
     true},
    {"devicenet network", 1, [](app::Session& s) { return table_window(s, app::Step::DNetNet); }, "Btn_OK", true},
    {"can send frames", 27, [](app::Session& s) { return table_window(s, app::Step::CanSendFrame); }, "Btn_OK",
     true},
    {"set communication, CANopen", 8, with_session<TFParGen>, "Btn_OK", true},
    {"set communication, M-Bus", 10, with_session<TFParGen>, "Btn_OK", true},
    {"can receive info", 0,
     [](app::Session& s) {
         return std::unique_ptr<QWidget>(new CanInfoWindow(s, tables::CanDirection::receive));
     },
     "", true},
    {"devicenet offsets", 1, with_session<DeviceNetOffsetWindow>, "", true},
    {"m-bus network", 10, [](app::Session& s) { return std::unique_ptr<QWidget>(new TFMeter_Bus(s)); }, "Btn_OK",
     true},
    {"new node address", 10, with_session<TFNewIDNode>, "Btn_OK", true},
    {"m-bus snmp access", 21,
     [](app::Session& s) {
         return std::unique_ptr<QWidget>(new SnmpMbusWindow(s, std::vector<tables::MbusSnmpNode>{}));
     },
     "Btn_OK", true},
    {"scan and decode", 10,
     [](app::Session& s) {
         // A reset byte that Start refuses: Enter is seen pressing it, and no scan goes out.
         auto window = std::make_unique<TFScanDecode>(s);
         test::child<QCheckBox>(window.get(), "CB_App_Reset")->setChecked(true);
         test::child<QLineEdit>(window.get(), "E_App_Reset_Byte")->setText("x");
         return std::unique_ptr<QWidget>(std::move(window));
     },
     "Btn_Start_Scan", true},
    {"software options", 9, options_with_languages, "Btn_OK", true},
    {"software options, every tab", 4, options_with_languages, "Btn_OK", true},
    {"advanced functions", 4, with_session<TFAdvanceFunctions>, "", true},
    {"update", 9, with_session<TFBootTCP>, "Btn_Next", true},
    {"update, options page", 9, update_window, "Btn_Update", true, go_to_options_page},
    {"site variants", 9, with_session<SitesWindow>, "Btn_Preview", true},
    {"compare", 9, with_session<CompareWindow>, "Btn_Compare", true},
    {"history", 9, with_session<HistoryWindow>, "", true},
    {"profinet file name", 9,
     [](app::Session& s) {
         return std::unique_ptr<QWidget>(new TFProfinetFileName(s, descriptors::CalendarDate{2024, 2, 3}));
     },
     "Btn_OK", true},
};

void PrintTo(const KeyboardWindow& window, std::ostream* out) { *out << window.name; }

// The control that stands for a focused widget: a spin box for its line
// edit, a tab widget for its tab bar.
QWidget* control_of(QWidget* widget) {
    while (widget->parentWidget() != nullptr && widget->parentWidget()->focusProxy() == widget)
        widget = widget->parentWidget();
    return widget;
}

bool inside_item_view(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
        if (qobject_cast<QAbstractItemView*>(up)) return true;
    return false;
}

// Of radio buttons that exclude each other, Tab stops at the checked one;
// the arrow keys move between them.
bool arrow_reached_radio(QWidget* widget) {
    auto* radio = qobject_cast<QRadioButton*>(widget);
    if (radio == nullptr || radio->isChecked() || !radio->autoExclusive()) return false;
    for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (other->isChecked()) return true;
    return false;
}

// Every enabled, visible control of the window that Tab can reach.
std::vector<QWidget*> input_controls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || w->focusProxy() != nullptr) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || inside_item_view(w)) continue;
        if (arrow_reached_radio(w)) continue;
        QWidget* control = control_of(w);
        if (std::find(controls.begin(), controls.end(), control) == controls.end()) controls.push_back(control);
    }
    return controls;
}

std::string describe(QWidget* w) {
    const std::string name = w->objectName().toStdString();
    return (name.empty() ? std::string(w->metaObject()->className()) : name);
}

// Presses Tab from the first control until the focus comes back to it (a
// grid, where Tab moves between cells, is left with Ctrl+Tab).
std::vector<QWidget*> walk_with_tab(QWidget* window) {
    std::vector<QWidget*> controls = input_controls(window);
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != window && first == nullptr; w = w->nextInFocusChain())
        if (std::find(controls.begin(), controls.end(), control_of(w)) != controls.end()) first = w;
    if (first == nullptr) return {};
    first->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached;
    for (int press = 0; press < 300; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) break;
        QWidget* control = control_of(focused);
        if (!reached.empty() && control == reached.front()) break;
        reached.push_back(control);
        auto* view = qobject_cast<QAbstractItemView*>(control);
        const bool grid = view != nullptr && view->tabKeyNavigation();
        QTest::keyClick(focused, Qt::Key_Tab, grid ? Qt::ControlModifier : Qt::NoModifier);
    }
    return reached;
}

// Whether b may follow a when a person reads the window: the next control
// of the same row, a control below, or the top of a column to the right.
// A control inside another (a grid on a tab page) follows it.
bool reads_after(QWidget* a, QWidget* b) {
    if (a->isAncestorOf(b) || b->isAncestorOf(a)) return true;
    QWidget* window = a->window();
    const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
    const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
    const int overlap = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top());
    if (overlap * 2 >= std::min(ra.height(), rb.height())) return rb.left() > ra.left();  // one row
    if (rb.top() > ra.top()) return true;                                                // below
    return rb.left() >= ra.right() - 2;                                                  // column to the right
}

// Shows the window as the active one, which the keyboard goes to.
bool show_active(QWidget* window) {
    window->show();
    for (int attempt = 0; attempt < 5 && QApplication::activeWindow() != window; ++attempt) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        QApplication::processEvents();
    }
    return QApplication::activeWindow() == window;
}

void dismiss_message_boxes(QWidget* window) {
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [window] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != window && modal->isVisible()) modal->close();
    });
    timer->start(5);
}

struct KeyboardFixture : ::testing::TestWithParam<KeyboardWindow> {
    KeyboardFixture() { test::test_application(); }
    // The row's window, shown as the active window, after what a person does first.
    QWidget* open() {
        const KeyboardWindow& c = GetParam();
        session.emplace(c.product_code, home.path());
        EXPECT_TRUE(session->create_configuration("Plant1").ok());
        window = c.make(*session);
        if (!window || !show_active(window.get())) return nullptr;
        if (c.after_show) c.after_show(*window);
        return window.get();
    }
    test::ScratchDir home;
    std::optional<app::Session> session;
    std::unique_ptr<QWidget> window;
};

TEST_P(KeyboardFixture, TabReachesEveryControlOnceInReadingOrder) {
    QWidget* window = open();
    ASSERT_NE(window, nullptr);

    const std::vector<QWidget*> controls = input_controls(window);
    const std::vector<QWidget*> reached = walk_with_tab(window);
    std::map<QWidget*, int> times;
    for (QWidget* w : reached) ++times[w];
    for (QWidget* w : controls) EXPECT_EQ(times[w], 1) << describe(w) << " reached " << times[w] << " times";
    EXPECT_EQ(reached.size(), controls.size());
    for (std::size_t i = 1; i < reached.size(); ++i)
        EXPECT_TRUE(reads_after(reached[i - 1], reached[i]))
            << describe(reached[i]) << " follows " << describe(reached[i - 1]);
}

TEST_P(KeyboardFixture, EnterPressesTheMainActionAndEscapeCloses) {
    const KeyboardWindow& c = GetParam();
    QWidget* window = open();
    ASSERT_NE(window, nullptr);
    dismiss_message_boxes(window);

    if (*c.enter_presses != '\0') {
        auto* main_action = test::child<QPushButton>(window, c.enter_presses);
        ASSERT_NE(main_action, nullptr);
        QSignalSpy pressed(main_action, &QAbstractButton::clicked);
        // From a control that is no button and no grid (or the window itself).
        QWidget* from = window;
        for (QWidget* w : walk_with_tab(window)) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            // (Enter on a link label follows the link, as on a button.)
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) && !(view && view->tabKeyNavigation())) {
                from = w;
                break;
            }
        }
        // Enter in a grid moves down there and presses nothing.
        for (QWidget* w : walk_with_tab(window)) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (view == nullptr || !view->tabKeyNavigation() || view->model()->rowCount() < 2) continue;
            view->setFocus();
            view->setCurrentIndex(view->model()->index(0, 1));
            QTest::keyClick(view, Qt::Key_Return);
            EXPECT_EQ(view->currentIndex().row(), 1) << describe(view);
        }
        EXPECT_EQ(pressed.count(), 0);
        from->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : from, Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1) << "Enter in " << describe(from);
    }
    if (c.escape_closes) {
        ASSERT_TRUE(show_active(window));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_P(KeyboardFixture, NoTwoCaptionsShareAMnemonic) {
    QWidget* window = open();
    ASSERT_NE(window, nullptr);
    std::map<QChar, std::string> owner;
    int marked = 0;
    const auto count = [&](QWidget* control, const QString& caption) {
        const QChar letter = mnemonic_of(caption);
        if (letter.isNull() || letter == u' ') return;
        ++marked;
        const auto [at, first] = owner.emplace(letter, describe(control));
        EXPECT_TRUE(first) << describe(control) << " and " << at->second << " share Alt+"
                           << QString(letter).toStdString();
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->window() == window) count(button, button->text());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->window() == window && label->buddy() != nullptr) count(label, label->text());
    EXPECT_GT(marked, 0);
}

TEST_P(KeyboardFixture, AltAndTheLetterOfALabelGoToItsControl) {
    QWidget* window = open();
    ASSERT_NE(window, nullptr);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QWidget* control = label->buddy();
        if (control == nullptr || !label->isVisible() || !control->isVisible() || !control->isEnabled()) continue;
        const QChar letter = mnemonic_of(label->text());
        if (letter.isNull()) continue;
        window->setFocus();
        QTest::keyClick(window, static_cast<char>(letter.toLower().unicode()), Qt::AltModifier);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused != nullptr && control_of(focused) == control_of(control))
            << describe(label) << " Alt+" << QString(letter).toStdString() << " reached "
            << (focused ? describe(focused) : std::string("nothing"));
    }
}

TEST(Mnemonics, FirstFreeLetterWordStartsFirstAndEachLetterOnce) {
    struct Case {
        const char* caption;
        const char* taken;
        const char* expected;
        const char* taken_after;
    };
    const Case cases[] = {
        {"OK", "", "&OK", "O"},
        {"Set SDO Client", "S", "Set SDO &Client", "SC"},
        {"Set SDO Server", "SD", "S&et SDO Server", "SDE"},
        {"Scan && Decode", "S", "Scan && &Decode", "SD"},  // "&&" is an ampersand, never a mark
        {"R&&D Setup", "", "&R&&D Setup", "R"},
        {"E&xit", "", "E&xit", "X"},               // a mark the caption brings is kept
        {"Cancel", "CANEL", "Cancel", "CANEL"},    // every letter taken: no mark
        {"\u00dcber", "", "\u00dc&ber", "B"},  // letters a keyboard may lack are passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QString taken = QString::fromUtf8(c.taken);
        EXPECT_EQ(with_mnemonic(QString::fromUtf8(c.caption), taken), QString::fromUtf8(c.expected));
        EXPECT_EQ(taken, QString::fromUtf8(c.taken_after));
    }
}

// A configuration Plant1 of a product code in a scratch program folder.
struct OneWindowKeyboard : ::testing::Test {
    OneWindowKeyboard() { test::test_application(); }
    app::Session& configured(int product_code) {
        session.emplace(product_code, home.path());
        EXPECT_TRUE(session->create_configuration("Plant1").ok());
        return *session;
    }
    test::ScratchDir home;
    std::optional<app::Session> session;
};

// The main window has no main action: Enter presses the step that has the focus.
TEST_F(OneWindowKeyboard, MainWindowEnterPressesTheFocusedStep) {
    TFBraidoreFirmWare window(configured(9));
    int opened = 0;
    window.set_step_action(app::Step::PrmGen, [&] { ++opened; });
    ASSERT_TRUE(show_active(&window));
    QPushButton* step = window.step_button(app::Step::PrmGen);
    step->setFocus(Qt::TabFocusReason);
    QTest::keyClick(step, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
}

// The links of the main and About windows: Tab stops on them, Enter follows them.
TEST_F(OneWindowKeyboard, LinksTabReachesTheLinkAndEnterFollowsIt) {
    app::Session& session = configured(9);
    struct Case {
        std::unique_ptr<QWidget> window;
        const char* link;
    };
    Case cases[] = {
        {std::make_unique<TFBraidoreFirmWare>(session), "L_Quorvane"},
        {std::unique_ptr<QWidget>(new TFAbout(session.variant())), "L_Web"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(show_active(c.window.get()));
        auto* link = test::child<QLabel>(c.window.get(), c.link);
        QObject::disconnect(link, &QLabel::linkActivated, nullptr, nullptr);  // no page opens here
        QSignalSpy followed(link, &QLabel::linkActivated);
        const std::vector<QWidget*> reached = walk_with_tab(c.window.get());
        const auto at = std::find(reached.begin(), reached.end(), link);
        ASSERT_NE(at, reached.end());
        // Tab from the control before it, as a person arrives at it.
        (at == reached.begin() ? reached.back() : *(at - 1))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key_Return);
        EXPECT_EQ(followed.count(), 1);
    }
}

// In the M-Bus network tree Delete deletes what is selected, after asking.
TEST_F(OneWindowKeyboard, MeterBusDeleteInTheTreeAsksAndDeletesTheNode) {
    TFMeter_Bus window(configured(10));
    ASSERT_TRUE(show_active(&window));
    test::child<QLineEdit>(&window, "E_ID_Primary")->setText("12");
    test::child<QPushButton>(&window, "Btn_Node")->click();
    auto* tree = test::child<QTreeWidget>(&window, "TV_Network");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    for (const char* answer : {"No", "Yes"}) {
        ASSERT_TRUE(show_active(&window));  // again after the question
        tree->setFocus();
        test::MessageSeen asked;
        test::answer_next_message(asked, answer);
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_TRUE(asked.seen) << answer;
    }
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}

// A language is chosen from the keyboard as with the mouse: it asks first.
TEST_F(OneWindowKeyboard, OptionsSpaceOrEnterOnALanguageAsksToSwitchToIt) {
    auto window = options_with_languages(configured(9));
    ASSERT_TRUE(show_active(window.get()));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        ASSERT_TRUE(show_active(window.get()));  // again after the question
        auto* deutsch = test::child<QLabel>(window.get(), "L_L1");
        ASSERT_EQ(deutsch->text(), "Deutsch");
        deutsch->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(deutsch->hasFocus());
        test::MessageSeen asked;
        test::answer_next_message(asked, "No");
        QTest::keyClick(deutsch, key);
        EXPECT_EQ(asked.text, "Do you want to change the Language from English to Deutsch?");
        EXPECT_TRUE(window->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, KeyboardFixture, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<KeyboardWindow>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace braidor::ui

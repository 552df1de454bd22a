/*
 * Builds and drives the configurator's main window: a header with the configuration name, a tools
 * menu and info, options and close buttons, and step buttons placed by app::main_window_layout for
 * the session's variant. Every button click goes through Btn_SNMP_MIB_Click, which handles the
 * header buttons itself and runs a step button's registered function from step_actions_ through
 * run_step, after a model check on the configuration folder. Secondary windows are either made in
 * the constructor or found among the direct children and made on first use, so their state lasts
 * the whole run. A timer drives a background version check that shows an update link when a newer
 * version is reported, and Set_Lang applies texts from the session's text table.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/about_dialog.h"
#include "app/compare_window.h"
#include "app/configuration_model.h"
#include "app/converter_model_dialog.h"
#include "app/history_window.h"
#include "app/main_layout.h"
#include "app/messages.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/qt_text.h"
#include "app/save_history.h"
#include "app/sites_window.h"
#include "params/snmp_buttons.h"
#include "app/soft_options_window.h"
#include "app/version_checker.h"
#include "app/window_look.h"
#include "compiler/compile.h"
#include "descriptors/eds_step.h"
#include "descriptors/gsd_step.h"
#include "descriptors/mib_step.h"
#include "descriptors/profinet_xml_step.h"
#include "update/advance_functions_window.h"
#include "tables/table_step.h"
#include "params/comm_window.h"
#include "mbus/network_file.h"
#include "mbus/scan_decode_window.h"
#include "mbus/meter_bus_window.h"
#include "update/boot_tcp_window.h"

namespace braidor::ui {
namespace {

// The first check comes 60000 ms (one minute) after the timer starts; each later one comes 7200000
// ms (two hours) after the previous answer.
constexpr int kFirstUpdateCheckMs = 60000;
constexpr int kNextUpdateCheckMs = 7200000;
constexpr const char* kProjectNotValid = "Error! Project not Valid";
// Shown by a step whose window has not been registered with set_step_action.
constexpr const char* kStepNotBuilt = "This step is not available in this version of the configurator yet.";
constexpr const char* kStepButtonStyle =
    "QPushButton { background: rgb(236, 234, 220); border: 1px solid rgb(190, 186, 160); }"
    "QPushButton:hover { background: rgb(255, 236, 170); }"
    "QPushButton:disabled { color: rgb(160, 160, 160); }";

// All header image buttons share top 8 and a 50-pixel square and differ only in their left edge:
// 458, 516, 574 and 632, each 58 apart.
QToolButton* image_button(QWidget* parent, const char* name, int left, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(left, 8, 50, 50);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    return button;
}

// A tool window made on first use and kept for the run.
template <class Window>
void open_kept(QWidget* owner, app::Session& session) {
    // Found by type alone (empty name) among direct children, so an owner gets at most one window
    // of each type; exec runs it modally every time.
    auto* window = owner->findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new Window(session, owner);
    window->exec();
}

}  // namespace

TFBraidoreFirmWare::TFBraidoreFirmWare(app::Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("TFBraidoreFirmWare");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The header and step widgets must exist before Set_Lang below writes texts into them and
    // before set_step_action entries can be used.
    build_header();
    build_steps();
    setWindowTitle(qs(session_.variant().window_title()));
    set_message_caption(std::string(session_.variant().software_code));
    Timer_Update_ = new QTimer(this);
    Timer_Update_->setObjectName("Timer_Update");
    // The first interval; Timer_UpdateTimer switches it to kNextUpdateCheckMs after the first
    // answer.
    Timer_Update_->setInterval(kFirstUpdateCheckMs);
    connect(Timer_Update_, &QTimer::timeout, this, &TFBraidoreFirmWare::Timer_UpdateTimer);
    update_checker_ = new VersionChecker(session_.product_code(), this);
    new_project_ = new TFNew_Project(session_, this);
    open_conf_ = new TFOpenConf(session_, this);
    // The options window gets Change_Language as a callback, so a language chosen there reaches
    // every open window.
    soft_options_ = new TFSoftOptions(session_, this, [this] { Change_Language(); });
    set_step_action(app::Step::CreateBin, [this] { Update_Device(); });
    // Each step object is made once here with this as its parent and captured by pointer, so every
    // click runs the same object.
    set_step_action(app::Step::ProfinetXml, [step = new ProfinetXmlStep(session_, this)] { step->run(); });
    add_table_steps(*this);
    set_step_action(app::Step::ProfibusGsd, [step = new GsdStep(session_, this)] { step->run(); });
    set_step_action(app::Step::CanopenEds, [step = new EdsStep(session_, this)] { step->run(); });
    set_step_action(app::Step::SnmpMib, [step = new MibStep(session_, this)] { step->run(); });
    set_step_action(app::Step::PrmGen, [this] {
        // Made on first use, so that the start builds only the main window.
        if (par_gen_ == nullptr) par_gen_ = new TFParGen(session_, this);
        par_gen_->exec();
    });
    set_step_action(app::Step::MBus, [this] {
        // Made on first use and kept: its copied node and variable outlive a closing.
        auto* network = findChild<TFMeter_Bus*>("TFMeter_Bus", Qt::FindDirectChildrenOnly);
        if (network == nullptr) network = new TFMeter_Bus(session_, this);
        network->exec();
    });
    set_step_action(app::Step::ScanDecode, [this] {
        // One Scan & Decode window for the whole run: its scan thread lives with it.
        std::error_code error;
        // The error_code overload means a filesystem error counts as no network file instead of
        // throwing; when the file exists, a no answer leaves without opening the window.
        if (std::filesystem::exists(session_.configuration_path() / mbus::kNetworkFileName, error) &&
            !ask_yes_no(this, session_.texts()[973], true))
            return;
        auto* scan = findChild<TFScanDecode*>("TFScanDecode", Qt::FindDirectChildrenOnly);
        if (scan == nullptr) scan = new TFScanDecode(session_, this);
        scan->exec();
    });
    Set_Lang();
    // Called last, once the checker exists, so the settings decide whether the first countdown
    // starts.
    enable_update_timer();
}

void TFBraidoreFirmWare::enable_update_timer() {
    const app::Settings& settings = session_.settings();
    // The timer starts only when both settings allow it and neither a countdown nor a check is
    // running, so repeated calls never double the schedule; otherwise both are stopped.
    if (settings.enable_internet && settings.enable_update) {
        if (!Timer_Update_->isActive() && !update_checker_->running()) Timer_Update_->start();
    } else {
        Timer_Update_->stop();
        update_checker_->cancel();
    }
}

void TFBraidoreFirmWare::Timer_UpdateTimer() {
    // One check at a time; the next one two hours after this one's answer.
    Timer_Update_->stop();
    // The answer callback sets the two-hour interval and goes back through enable_update_timer,
    // which honours settings changed while the check ran.
    update_checker_->start(session_.settings().update_server, [this](const VersionCheckOutcome& outcome) {
        if (outcome.answer.newer()) {
            const std::string link = app::download_link(session_.settings().update_server, session_.product_code());
            // The link caption comes from the text table and is HTML-escaped, so characters such
            // as & in a translation cannot break the markup.
            LL_Update_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(qs(link), label_caption(session_.texts()[16]).toHtmlEscaped()));
            LL_Update_->adjustSize();
            LL_Update_->show();
        } else {
            LL_Update_->hide();
        }
        Timer_Update_->setInterval(kNextUpdateCheckMs);
        enable_update_timer();
    });
}

void TFBraidoreFirmWare::Open_Options() {
    // Settings are saved only when the dialog is accepted; a failed save is reported, but the
    // timer still follows the new settings.
    if (soft_options_->exec() != QDialog::Accepted) return;
    const Status saved = session_.save_settings();
    if (!saved) show_error(this, saved.message());
    enable_update_timer();
}

void TFBraidoreFirmWare::Update_Device() {
    // The device update window follows a successful compile; a failed compile
    // is reported and nothing else happens.
    const auto compiled = compiler::compile_project(session_.product_code(), session_.files());
    if (!compiled) {
        show_error(this, compiled.failure().message);
        return;
    }
    // The compile is recorded only after it succeeded and before the update window opens.
    record_saved(this, session_, "Update Device compile", project::VersionKind::compile);
    // One update window for the whole run: its option boxes keep their states.
    auto* boot = findChild<TFBootTCP*>("TFBootTCP", Qt::FindDirectChildrenOnly);
    if (boot == nullptr) boot = new TFBootTCP(session_, this);
    boot->exec();
}

TFBraidoreFirmWare::~TFBraidoreFirmWare() = default;

void TFBraidoreFirmWare::build_header() {
    const app::Variant& variant = session_.variant();
    L_SW_Code_ = add_software_code_label(this, variant.software_code);
    L_SW_Desc_ = add_label(this, "L_SW_Desc", 16, 42);
    // A bold copy of the label's own font, so its size and family stay the same.
    QFont bold = L_SW_Desc_->font();
    bold.setBold(true);
    L_SW_Desc_->setFont(bold);
    L_SW_Desc_->setText(qs(variant.description));
    L_SW_Desc_->adjustSize();
    L_Begin_ = add_label(this, "L_Begin", 16, 84);

    auto* frame = new QFrame(this);
    frame->setObjectName("Shape2");
    // The box drawn around the two configuration name labels placed inside it at 87,75 and 87,88.
    frame->setGeometry(80, 70, 348, 36);
    frame->setFrameShape(QFrame::Box);
    L_Name_Conf_ = add_label(this, "L_Name_Conf", 87, 75);
    L_Name_Conf_L2_ = add_label(this, "L_Name_Conf_L2", 87, 88);

    // Tools that work across configurations; each window made on first use and kept.
    QToolButton* tools = image_button(this, "Btn_Tools", 458, QStyle::SP_FileDialogListView);
    tools->setToolTip(QStringLiteral("Tools"));
    tools->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(tools);
    menu->setObjectName("Menu_Tools");
    menu->addAction(QStringLiteral("&Site Variants..."), this, [this] { open_kept<SitesWindow>(this, session_); })
        ->setObjectName("Act_Sites");
    menu->addAction(QStringLiteral("&Compare Configurations..."), this,
                    [this] { open_kept<CompareWindow>(this, session_); })
        ->setObjectName("Act_Compare");
    Act_Converter_Model_ = menu->addAction(QStringLiteral("Converter &Model..."), this, [this] { Choose_Model(); });
    Act_Converter_Model_->setObjectName("Act_Converter_Model");
    // Hidden until set_model_switch installs a switch, without which Choose_Model does nothing.
    Act_Converter_Model_->setVisible(false);
    menu->addAction(QStringLiteral("Configuration &History..."), this, [this] {
        // The history window reads the active configuration's folder, so without one it is not
        // opened.
        if (!session_.has_configuration()) {
            show_error(this, "Open a configuration first: the history belongs to a configuration.");
            return;
        }
        open_kept<HistoryWindow>(this, session_);
    })->setObjectName("Act_History");
    tools->setMenu(menu);

    // Made after the tools button at their left, so that Tab follows the row.
    Btn_Info_ = image_button(this, "Btn_Info", 516, QStyle::SP_MessageBoxInformation);
    Btn_Opz_ = image_button(this, "Btn_Opz", 574, QStyle::SP_FileDialogDetailedView);
    Btn_Close_ = image_button(this, "Btn_Close", 632, QStyle::SP_DialogCloseButton);
    // All three go through Btn_SNMP_MIB_Click with the button as sender, where they are matched by
    // pointer.
    for (QToolButton* button : {Btn_Info_, Btn_Opz_, Btn_Close_})
        connect(button, &QToolButton::clicked, this, [this, button] { Btn_SNMP_MIB_Click(button); });

    LL_Update_ = add_link_label(this, "LL_Update", 208, 19);
    LL_Update_->setOpenExternalLinks(true);
    // Hidden until a check reports a newer version.
    LL_Update_->hide();
}

namespace {

// A caption wider than its step button (as a language may write it) takes
// two lines, broken at the blank nearest its middle.
void break_long_caption(QPushButton* button) {
    // Any earlier break is undone first, so a caption broken again after a language change starts
    // from one line.
    const QString caption = button->text().replace(u'\n', u' ');
    button->setText(caption);
    // Mnemonic ampersands are not drawn, so they are removed before measuring; 12 pixels are left
    // for padding, and a caption that fits stays on one line.
    if (button->fontMetrics().horizontalAdvance(QString(caption).remove(u'&')) <= button->width() - 12) return;
    // The space nearest the middle wins, and ties keep the first. For example, "Create Binary
    // File" (18 characters, middle 9) has spaces at 6 and 13, at distances 3 and 4, so it becomes
    // "Create" over "Binary File".
    qsizetype at = -1;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption[i] == u' ' && (at < 0 || std::abs(i - caption.size() / 2) < std::abs(at - caption.size() / 2))) at = i;
    // A caption with no space, or only a leading one, stays on one line.
    if (at > 0) button->setText(QString(caption).replace(at, 1, u'\n'));
}

}  // namespace

void TFBraidoreFirmWare::build_steps() {
    const app::MainWindowLayout layout = app::main_window_layout(session_.variant());
    for (int row = 0; row < app::MainWindowLayout::kStepRows; ++row) {
        const app::Placement& at = layout.step_labels[row];
        // Object names run L_Step_1, L_Step_2 and so on, one per layout row.
        const QByteArray name = "L_Step_" + QByteArray::number(row + 1);
        L_Step_[row] = add_label(this, name.constData(), at.left, at.top);
        L_Step_[row]->setText(QStringLiteral("Step %1").arg(row + 1));
        L_Step_[row]->setVisible(at.visible);
    }
    for (const app::StepPlacement& placed : layout.buttons) {
        const app::StepInfo& info = app::step_info(placed.step);
        auto* button = new QPushButton(this);
        button->setObjectName(qs(info.control));
        const bool narrow = placed.step == app::Step::ScanDecode;
        // The ScanDecode button is 166 pixels wide and every other step button 170.
        button->setGeometry(placed.at.left, placed.at.top, narrow ? 166 : 170, 36);
        button->setFlat(true);
        button->setStyleSheet(kStepButtonStyle);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(true);  // Enter presses the step that has the focus
        // Steps with a fixed caption get it now; the others (caption_text of 0 or more) get theirs
        // from the text table in Set_Lang.
        if (info.caption_text < 0) button->setText(button_caption(info.fixed_caption));
        button->setVisible(placed.at.visible);
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_SNMP_MIB_Click(button); });
        // The map is keyed by step, which Btn_SNMP_MIB_Click and step_button search.
        step_buttons_[placed.step] = button;
    }
    // Tab goes down the step rows, the first button of a row before the second.
    std::vector<QPushButton*> reading;
    // The map is ordered by step, not by position, so the buttons are sorted into reading order
    // next.
    for (const auto& [step, button] : step_buttons_) reading.push_back(button);
    // Sorting by (y, x) gives reading order; for example, buttons at (20, 100) and (200, 100) come
    // before one at (20, 140).
    std::ranges::sort(reading, [](const QPushButton* a, const QPushButton* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    // Each consecutive pair is chained, so Tab visits every step button in the sorted order.
    for (std::size_t i = 1; i < reading.size(); ++i) setTabOrder(reading[i - 1], reading[i]);
    L_Quorvane_ = add_link_label(this, "L_Quorvane", layout.product_link.left, layout.product_link.top);
    // No setOpenExternalLinks here, so the href is never opened directly; a click reaches
    // open_product_page through linkActivated.
    L_Quorvane_->setText(QStringLiteral("<a href=\"page\">%1</a>").arg(qs(app::kMakerWebAddress)));
    L_Quorvane_->adjustSize();
    L_Quorvane_->setVisible(layout.product_link.visible);
    connect(L_Quorvane_, &QLabel::linkActivated, this, [this] { open_product_page(session_.variant()); });

    auto* separator = new QFrame(this);
    separator->setObjectName("Shape1");
    separator->setFrameShape(QFrame::HLine);
    separator->setGeometry(layout.separator.left, layout.separator.top, layout.separator_width, 1);
    // Applied last, with the layout's client size, once every widget has been placed.
    apply_window_look(this, layout.client_width, layout.client_height);
}

QPushButton* TFBraidoreFirmWare::step_button(app::Step step) const {
    const auto found = step_buttons_.find(step);
    // Null for a step the variant's layout did not place.
    return found == step_buttons_.end() ? nullptr : found->second;
}

void TFBraidoreFirmWare::set_step_action(app::Step step, std::function<void()> action) {
    // Replaces any earlier action for the step; an empty function is treated like a missing one in
    // Btn_SNMP_MIB_Click.
    step_actions_[step] = std::move(action);
}

void TFBraidoreFirmWare::set_model_switch(ModelSwitch model_switch) {
    model_switch_ = std::move(model_switch);
    Act_Converter_Model_->setVisible(static_cast<bool>(model_switch_));
}

void TFBraidoreFirmWare::Choose_Model() {
    TFConverterModel chooser(session_.product_code(), this);
    // Nothing happens on cancel, on picking the current model, or without a switch; otherwise the
    // switch gets the chosen code and an empty name, whereas Open_Project passes the configuration
    // to open.
    if (chooser.exec() != QDialog::Accepted || chooser.choice() == session_.product_code() || !model_switch_) return;
    model_switch_(chooser.choice(), {});
}

void TFBraidoreFirmWare::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    set_label_text(L_Begin_, t[0]);
    // Step label row r takes text r + 1; text 0 went to L_Begin_ just above.
    for (int row = 0; row < 8; ++row) set_label_text(L_Step_[row], t[row + 1]);
    Btn_Info_->setToolTip(qs(t[12]));
    Btn_Opz_->setToolTip(qs(t[13]));
    Btn_Close_->setToolTip(qs(t[14]));
    for (const auto& [step, button] : step_buttons_) {
        const app::StepInfo& info = app::step_info(step);
        // Every button is re-broken, fixed captions included, because the button widths never
        // change with the language.
        if (info.caption_text >= 0) button->setText(button_caption(t[info.caption_text]));
        break_long_caption(button);
    }
    // The configuration labels are rewritten in the new language as well.
    show_configuration();
    assign_mnemonics(this);
}

void TFBraidoreFirmWare::Change_Language() {
    Set_Lang();
    new_project_->Set_Lang();
    open_conf_->Set_Lang();
    soft_options_->Set_Lang();
    if (TFAdvanceFunctions* advance = soft_options_->advance_functions()) advance->Set_Lang();
    // The parameter window exists only once its step has been used.
    if (par_gen_) par_gen_->Set_Lang();
}

void TFBraidoreFirmWare::show_configuration() {
    const app::UiTextTable& t = session_.texts();
    const bool active = session_.has_configuration();
    // The first line's text is chosen by whether a configuration is active.
    set_label_text(L_Name_Conf_, t[active ? 11 : 9]);
    const std::string second =
        active ? session_.configuration_name()
               : app::how_to_get_a_configuration(session_.variant().shows_step(app::Step::New),
                                                 session_.folders().projects, t);
    // Wrapping is off while the text is set, so the width compared below is that of a single line.
    L_Name_Conf_L2_->setWordWrap(false);
    set_label_text(L_Name_Conf_L2_, second);
    // A line longer than the room beside the logo wraps instead of being cut.
    const int room = width() - L_Name_Conf_L2_->x() - 16;
    const bool wraps = L_Name_Conf_L2_->width() > room;
    L_Name_Conf_L2_->setWordWrap(wraps);
    if (wraps) L_Name_Conf_L2_->resize(room, L_Name_Conf_L2_->heightForWidth(room));
}

void TFBraidoreFirmWare::Btn_SNMP_MIB_Click(QObject* sender) {
    // Dispatch is by sender pointer: the three header buttons first, then a search of the step
    // buttons.
    if (sender == Btn_Info_) {
        TFAbout(session_.variant(), this, qs(session_.folders().program.string())).exec();
        return;
    }
    if (sender == Btn_Opz_) return Open_Options();
    if (sender == Btn_Close_) {
        close();
        return;
    }
    for (const auto& [step, button] : step_buttons_) {
        if (button != sender) continue;
        // New and Open skip both the configuration check and the registered actions.
        if (step == app::Step::New) return Create_New_Project();
        if (step == app::Step::Open) return Open_Project();
        if (app::step_info(step).needs_configuration && !session_.has_configuration()) {
            show_error(this, kProjectNotValid);
            return;
        }
        const auto action = step_actions_.find(step);
        // A step with no action, or an empty one, only tells the user it is not available.
        if (action == step_actions_.end() || !action->second) {
            show_information(this, kStepNotBuilt);
            return;
        }
        run_step(step, action->second);
        // The parameter window may have changed the parameter file, so the SNMP buttons are
        // evaluated again.
        if (step == app::Step::PrmGen) refresh_snmp_steps();
        return;
    }
}

void TFBraidoreFirmWare::run_step(app::Step step, const std::function<void()>& action) {
    // Steps that need no configuration run at once, with no model check.
    if (!app::step_info(step).needs_configuration) return action();
    // No window works on another model's files, even when the record changed
    // since the configuration was opened.
    const std::filesystem::path folder = session_.configuration_path();
    if (const Status model = app::check_configuration_model(folder, session_.product_code()); !model) {
        show_error(this, model.message());
        return;
    }
    // A configuration made without a model record gets this model's at its
    // first save.
    const bool unrecorded = app::read_model_record(folder).state == app::ModelRecordState::missing;
    // The folder is stamped only when no model record exists, and the model is recorded only if
    // the stamp changed, meaning the step wrote something; a step closed without writing leaves
    // the folder unrecorded.
    const app::FolderStamp before = unrecorded ? app::folder_stamp(folder) : app::FolderStamp{};
    action();
    if (unrecorded && app::folder_stamp(folder) != before)
        if (const Status recorded = session_.record_model(); !recorded) show_error(this, recorded.message());
}

void TFBraidoreFirmWare::Create_New_Project() {
    // The name labels change only when a new project was accepted.
    if (new_project_->exec() == QDialog::Accepted) show_configuration();
}

void TFBraidoreFirmWare::tell_start_refusal() {
    if (!session_.start_refusal().empty()) show_error(this, session_.start_refusal());
}

void TFBraidoreFirmWare::Open_Project() {
    if (open_conf_->exec() != QDialog::Accepted) return;
    const std::string& name = open_conf_->choice();
    const std::filesystem::path folder = session_.folders().projects / name;
    // An empty name skips the model check and goes straight to activate.
    const Status model = name.empty() ? Status::success() : app::check_configuration_model(folder, session_.product_code());
    if (!model) {
        // Another model's configuration: nothing is opened; the configurator
        // may switch to that model and open it there.
        const std::optional<int> other = app::configuration_model(folder, session_.product_code());
        if (!other || !model_switch_) {
            show_error(this, model.message());
            return;
        }
        if (ask_yes_no(this, model.message() + "\n\nSwitch the configurator to " + app::model_name(*other) +
                                 " and open \"" + name + "\" there?"))
            model_switch_(*other, name);
        return;
    }
    // A configuration that another instance edits is not opened beside it.
    if (const Status opened = session_.activate(name); !opened) {
        show_error(this, opened.message());
        return;
    }
    show_configuration();
}

int TFBraidoreFirmWare::Select_Type() {
    const int type = params::select_type(session_.product_code(), session_.files().parameter_file());
    // The SNMP steps are evaluated again after the selection.
    refresh_snmp_steps();
    return type;
}

void TFBraidoreFirmWare::Select_Map_SNMP() { refresh_snmp_steps(); }

void TFBraidoreFirmWare::refresh_snmp_steps() {
    const int code = session_.product_code();
    // Only products whose SNMP steps depend on the parameters are touched; the others keep the
    // state build_steps gave them.
    if (!params::snmp_steps_follow_parameters(code)) return;
    const bool enabled = params::snmp_steps_enabled(code, session_.files().parameter_file());
    // A disabled step says what enables it.
    const QString why = enabled ? QString() : qs(params::snmp_steps_condition(code, session_.texts()));
    for (const app::Step step : {app::Step::SnmpTrap, app::Step::SnmpMib}) {
        step_button(step)->setEnabled(enabled);
        step_button(step)->setToolTip(why);
    }
}

void TFBraidoreFirmWare::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Evaluated on every show, so the buttons match the parameter file as it is then.
    refresh_snmp_steps();
}

void TFBraidoreFirmWare::FormClose() {
    const Status saved = session_.save_settings();
    // A failed save is reported, but the window still closes.
    if (!saved) show_error(this, saved.message());
}

void TFBraidoreFirmWare::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace braidor::ui

/*
 * Builds the software options dialog: four tab pages share one tab widget, and the session's
 * product code decides which of the last three are visible. Set_Lang fills every caption from the
 * session's UI text table, at construction and again on each show, while showEvent reloads the
 * stored settings into the check boxes and lists the language files in pages of flag and name
 * slots. Choosing a slot loads that language's texts into the session at once, but the language
 * setting changes only when OK copies the dialog's state into the settings. The update check runs
 * through VersionChecker and reports into a link label when it answers; hiding the dialog cancels
 * it.
 */
#include "app/soft_options_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include "app/language_pages.h"
#include "app/messages.h"
#include "app/option_tabs.h"
#include "app/qt_text.h"
#include "app/version_checker.h"
#include "app/window_look.h"
#include "update/advance_functions_window.h"

namespace braidor::ui {
namespace {

// Fixed window size; the tab widget and the OK and Cancel buttons are placed relative to it.
constexpr int kWidth = 509;
constexpr int kHeight = 373;
// Texts that the UI text table does not hold.
constexpr const char* kSoftwareSettingsTab = "Software Settings";
constexpr const char* kJumpTableText = "Jump into next field in the tables by pressing the Enter Key";
constexpr const char* kAutoSizeText = "Enable Auto Size of Table Columns by Double Click";
// Shown in the result label while a check runs, until the check's callback replaces it.
constexpr const char* kChecking = "...";

// Each box is 20 px high; the default width spans the tab page.
QCheckBox* add_check_box(QWidget* parent, const char* name, int left, int top, int width = 440) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setGeometry(left, top, width, 20);
    return box;
}

QPushButton* add_button(QWidget* parent, const char* name, int left, int top, int width, int height = 25) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(left, top, width, height);
    return button;
}

// Made without a parent; addTab in the constructor hands the page to the tab widget.
QWidget* tab_page(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

}  // namespace

TFSoftOptions::TFSoftOptions(app::Session& session, QWidget* parent, std::function<void()> change_language)
    : QDialog(parent),
      session_(session),
      change_language_(std::move(change_language)),
      checker_(new VersionChecker(session.product_code(), this)) {
    setObjectName("TFSoftOptions");
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code, session.product_code() == 2004 ? 18 : 24);
    L_Title_ = add_heading(this, 16, 50);
    PC_Options_ = new QTabWidget(this);
    PC_Options_->setObjectName("PC_Options");
    PC_Options_->setGeometry(8, 76, kWidth - 16, 244);
    // The order fixes the indices that setTabVisible and Set_Lang use: 0 language, 1 connection, 2
    // advanced, 3 software settings. The language tab is never hidden.
    PC_Options_->addTab(build_language_tab(), QString());
    PC_Options_->addTab(build_connection_tab(), QString());
    PC_Options_->addTab(build_advanced_tab(), QString());
    PC_Options_->addTab(build_software_settings_tab(), QString());
    const int code = session.product_code();
    PC_Options_->setTabVisible(1, app::shows_option_tab(code, app::OptionTab::Connection));
    PC_Options_->setTabVisible(2, app::shows_option_tab(code, app::OptionTab::AdvancedFunctions));
    PC_Options_->setTabVisible(3, app::shows_option_tab(code, app::OptionTab::SoftwareSettings));
    // Without its tab the window is never made, so advance_functions_ stays null and the button's
    // lambda does nothing.
    if (app::shows_option_tab(code, app::OptionTab::AdvancedFunctions))
        advance_functions_ = new TFAdvanceFunctions(session_, this);

    const DialogButtons buttons = add_ok_cancel(this, kWidth - 8, kHeight - 40);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    connect(Btn_OK_, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    // Runs last because it touches every widget above. SL_Languages_ and language_in_use_ are
    // still empty here, so the language page is not drawn yet.
    Set_Lang();
}

TFSoftOptions::~TFSoftOptions() = default;

QWidget* TFSoftOptions::build_language_tab() {
    TS_Language_ = tab_page("TS_Language");
    L_Sel_Lang_ = add_label(TS_Language_, "L_Sel_Lang", 12, 10);
    L_Page_Lang_ = add_label(TS_Language_, "L_Page_Lang", 380, 10);
    for (int k = 0; k < app::kLanguageSlots; ++k) {
        // Slots sit in rows of three: slot 4 goes to column 4 % 3 = 1 and row 4 / 3 = 1, so left
        // 24 + 156 = 180 and top 38 + 70 = 108. The name goes 36 px below its flag.
        const int left = 24 + (k % 3) * 156;
        const int top = 38 + (k / 3) * 70;
        const QByteArray number = QByteArray::number(k + 1);
        I_L_[k] = add_label(TS_Language_, ("I_L" + number).constData(), left, top);
        I_L_[k]->setFixedSize(48, 32);
        I_L_[k]->setScaledContents(true);
        L_L_[k] = add_label(TS_Language_, ("L_L" + number).constData(), left, top + 36);
        for (QLabel* label : {I_L_[k], L_L_[k]}) {
            label->setCursor(Qt::PointingHandCursor);
            // Clicks on the flag or the name both go to eventFilter, which finds the slot from the
            // label that was hit.
            label->installEventFilter(this);
        }
        // The keyboard chooses a language too: Tab to its name, then Space or Enter.
        L_L_[k]->setFocusPolicy(Qt::StrongFocus);
        L_L_[k]->setStyleSheet("QLabel:focus { border: 1px dotted rgb(60, 60, 60); }");
    }
    Btn_Prev_ = add_button(TS_Language_, "Btn_Prev", 12, 180, 85);
    Btn_Next_ = add_button(TS_Language_, "Btn_Next", 384, 180, 85);
    // Both buttons share one handler; only the step differs.
    connect(Btn_Prev_, &QPushButton::clicked, this, [this] { Btn_NextClick(-1); });
    connect(Btn_Next_, &QPushButton::clicked, this, [this] { Btn_NextClick(1); });
    return TS_Language_;
}

QWidget* TFSoftOptions::build_connection_tab() {
    TS_Connection_ = tab_page("TS_Connection");
    CB_En_Con_ = add_check_box(TS_Connection_, "CB_En_Con", 16, 16);
    CB_Update_ = add_check_box(TS_Connection_, "CB_Update", 16, 44);
    Btn_Check_Update_ = add_button(TS_Connection_, "Btn_Check_Update", 16, 84, 220, 28);
    LL_Check_Update_ = add_link_label(TS_Connection_, "LL_Check_Update", 16, 126);
    LL_Check_Update_->setOpenExternalLinks(true);  // the shell opens the download page
    // Rich text is needed so that the anchor built in Btn_Check_UpdateClick works as a link.
    LL_Check_Update_->setTextFormat(Qt::RichText);
    LL_Check_Update_->setWordWrap(true);
    // With a fixed width and word wrap, a long error text wraps, and adjustSize then grows the
    // label only in height.
    LL_Check_Update_->setFixedWidth(kWidth - 60);
    // Toggling either box works out again which of CB_Update_ and Btn_Check_Update_ can be used.
    for (QCheckBox* box : {CB_En_Con_, CB_Update_})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update_, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    return TS_Connection_;
}

QWidget* TFSoftOptions::build_advanced_tab() {
    TS_Advanced_ = tab_page("TS_Advanced");
    Btn_Advance_Functions_ = add_button(TS_Advanced_, "Btn_Advance_Functions", 16, 16, 260, 28);
    connect(Btn_Advance_Functions_, &QPushButton::clicked, this, [this] {
        if (advance_functions_) advance_functions_->exec();
    });
    return TS_Advanced_;
}

QWidget* TFSoftOptions::build_software_settings_tab() {
    TS_Soft_Settings_ = tab_page("TS_Soft_Settings");
    CB_Soft_Set_Jump_Table_ = add_check_box(TS_Soft_Settings_, "CB_Soft_Set_Jump_Table", 16, 16);
    CB_DoubleClick_Auto_Size_ = add_check_box(TS_Soft_Settings_, "CB_DoubleClick_Auto_Size", 16, 44);
    // Set once here and never touched by Set_Lang, so these two captions do not change with the
    // language.
    CB_Soft_Set_Jump_Table_->setText(kJumpTableText);
    CB_DoubleClick_Auto_Size_->setText(kAutoSizeText);
    return TS_Soft_Settings_;
}

void TFSoftOptions::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    // Each caption comes from a fixed index into the text table; tab 3 takes a fixed string
    // instead.
    setWindowTitle(qs(t[51]));
    set_label_text(L_Title_, t[52]);
    PC_Options_->setTabText(0, label_caption(t[53]));
    PC_Options_->setTabText(1, label_caption(t[54]));
    PC_Options_->setTabText(2, label_caption(t[855]));
    PC_Options_->setTabText(3, kSoftwareSettingsTab);
    Btn_Prev_->setText(button_caption(t[58]));
    Btn_Next_->setText(button_caption(t[59]));
    CB_En_Con_->setText(button_caption(t[60]));
    CB_Update_->setText(button_caption(t[61]));
    Btn_Check_Update_->setText(button_caption(t[62]));
    Btn_OK_->setText(button_caption(t[63]));
    Btn_Cancel_->setText(button_caption(t[64]));
    Btn_Advance_Functions_->setText(button_caption(t[856]));
    // Before the first show the lists are empty and the page is skipped. After that, a language
    // change also redraws the page counter and slot names in the new texts.
    if (!SL_Languages_.empty() || !language_in_use_.empty()) Update_Lang_Page(Show_Page_);
    assign_mnemonics(this);
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    // The texts of the language in use, whenever it was chosen.
    Set_Lang();
    QDialog::showEvent(event);
    const app::Settings& settings = session_.settings();
    // Reset from the stored setting each time, so a choice not confirmed with OK in an earlier
    // opening is dropped here.
    language_in_use_ = settings.language;
    // The language folder is read again on every show, and the list starts over at page 1.
    Create_Lang_List();
    // Blocking both boxes keeps each setChecked from running Update_CheckBox on half-set state.
    // The blockers last to the end of this function, and Update_CheckBox runs once below with both
    // values in place.
    const QSignalBlocker block_internet(CB_En_Con_);
    const QSignalBlocker block_update(CB_Update_);
    CB_En_Con_->setChecked(settings.enable_internet);
    CB_Update_->setChecked(settings.enable_update);
    CB_Soft_Set_Jump_Table_->setChecked(settings.enable_jump_field_tables);
    CB_DoubleClick_Auto_Size_->setChecked(settings.double_click_auto_size);
    Update_CheckBox();
    // A result from an earlier check is not shown again.
    LL_Check_Update_->hide();
    PC_Options_->setCurrentIndex(0);
}

void TFSoftOptions::hideEvent(QHideEvent* event) {
    // A check still running when the window closes is dropped.
    checker_->cancel();
    QDialog::hideEvent(event);
}

void TFSoftOptions::Create_Lang_List() {
    // File names. LangClick takes the language name from these by cutting off their last four
    // characters.
    SL_Languages_ = app::language_files(session_.folders().language);
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int page) {
    const app::UiTextTable& t = session_.texts();
    const int pages = app::language_page_count(SL_Languages_.size());
    Show_Page_ = page;
    set_label_text(L_Sel_Lang_, t[55] + language_in_use_);
    // Builds the "page X of Y" text from t[56] and t[57].
    set_label_text(L_Page_Lang_, t[56] + std::to_string(page) + t[57] + std::to_string(pages));
    L_Page_Lang_->setVisible(pages > 0);  // no language files: no page to count
    // With zero or one page both buttons are hidden. With no files, page 1 is above 0, so Next
    // stays hidden.
    Btn_Prev_->setVisible(page > 1);
    Btn_Next_->setVisible(page < pages);
    // The last page may return fewer entries than kLanguageSlots; the remaining slots are hidden
    // below.
    const auto page_slots = app::language_page(SL_Languages_, session_.folders().language, page);
    for (int k = 0; k < app::kLanguageSlots; ++k) {
        const bool used = k < static_cast<int>(page_slots.size());
        L_L_[k]->setVisible(used);
        // Stays a null pixmap for an unused slot or a missing or unreadable image. That clears the
        // old flag, and the label is hidden.
        QPixmap flag;
        if (used) {
            set_label_text(L_L_[k], page_slots[k].language);
            if (!page_slots[k].image.empty()) flag.load(QString::fromStdString(page_slots[k].image.string()));
        }
        I_L_[k]->setPixmap(flag);
        I_L_[k]->setVisible(used && !flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(int step) {
    const int pages = app::language_page_count(SL_Languages_.size());
    const int page = Show_Page_ + step;
    // A step off either end is ignored: Prev on page 1 gives page 0.
    if (page >= 1 && page <= pages) Update_Lang_Page(page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event) {
    // A mouse release or Space, Return or Enter chooses a language. Any other event passes on
    // unchanged.
    bool chosen = event->type() == QEvent::MouseButtonRelease;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        chosen = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (chosen) {
        for (int k = 0; k < app::kLanguageSlots; ++k) {
            if (watched == I_L_[k] || watched == L_L_[k]) {
                LangClick(k);
                // Returning true consumes the event, so the label does not handle it too.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::LangClick(int slot) {
    // Turns the slot on the current page into a list index. With six slots a page, slot 1 of page
    // 2 gives 6 * 1 + 1 = 7.
    const std::size_t index = static_cast<std::size_t>(app::kLanguageSlots * (Show_Page_ - 1) + slot);
    // The slot has no file behind it.
    if (index >= SL_Languages_.size()) return;
    // Drops the file name's last four characters, so a name of 11 characters keeps its first 7.
    const std::string language = SL_Languages_[index].substr(0, SL_Languages_[index].size() - 4);
    const app::UiTextTable& t = session_.texts();
    // The question is built from t[67] to t[69] with the current and the new language; No changes
    // nothing.
    if (!ask_yes_no(this, t[67] + language_in_use_ + t[68] + language + t[69])) return;
    language_in_use_ = language;
    // The texts change now; the setting only with OK.
    app::Settings& settings = session_.settings();
    // load_language reads settings.language, so it is set briefly to the new language and then
    // restored. The setting keeps its old value until Btn_OKClick writes language_in_use_; the
    // texts loaded now stay in the session either way.
    const std::string kept = settings.language;
    settings.language = language;
    session_.load_language();
    settings.language = kept;
    if (change_language_) change_language_();
    else Set_Lang();
    // Sets the chosen name in the label again, in case the callback did not refresh this window.
    set_label_text(L_Sel_Lang_, session_.texts()[55] + language);
}

void TFSoftOptions::Update_CheckBox() {
    // Update checks need Internet access. The button also needs the update box ticked and no check
    // already running.
    CB_Update_->setEnabled(CB_En_Con_->isChecked());
    Btn_Check_Update_->setEnabled(CB_Update_->isEnabled() && CB_Update_->isChecked() && !checker_->running());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    // Disabled so that a second check cannot start; Update_CheckBox in the callback enables it
    // again.
    Btn_Check_Update_->setEnabled(false);
    LL_Check_Update_->setText(kChecking);
    LL_Check_Update_->show();
    checker_->start(session_.settings().update_server, [this](const VersionCheckOutcome& outcome) {
        const app::UiTextTable& t = session_.texts();
        // A newer version gives a link to the download page. The caption is escaped into the
        // anchor, and the label opens the link itself.
        if (outcome.answer.newer()) {
            const std::string link = app::download_link(session_.settings().update_server, session_.product_code());
            LL_Check_Update_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(qs(link), label_caption(t[65]).toHtmlEscaped()));
        } else {
            std::string text = t[66];
            if (outcome.timed_out)
                text += " (the update server did not answer within " +
                        std::to_string((checker_->timeout_ms() + 999) / 1000) + " s)";
            else if (!outcome.transfer_error.empty())
                text += " (the update server cannot be reached: " + outcome.transfer_error + ")";
            // Escaped because the label is in rich-text mode, so a "<" or "&" in an error text
            // shows as typed.
            LL_Check_Update_->setText(label_caption(text).toHtmlEscaped());
        }
        LL_Check_Update_->adjustSize();
        LL_Check_Update_->show();
        // Works out the button's state again now that the check has answered.
        Update_CheckBox();
    });
}

void TFSoftOptions::Btn_OKClick() {
    app::Settings& settings = session_.settings();
    // The only place the chosen language becomes the setting. Cancel writes nothing to the
    // settings.
    settings.language = language_in_use_;
    settings.enable_internet = CB_En_Con_->isChecked();
    settings.enable_update = CB_Update_->isChecked();
    settings.enable_jump_field_tables = CB_Soft_Set_Jump_Table_->isChecked();
    settings.double_click_auto_size = CB_DoubleClick_Auto_Size_->isChecked();
    accept();
}

}  // namespace braidor::ui

/*
 * Builds the one QApplication that window tests share and gives helpers for acting on the next
 * modal window, reading the file-written note, turning captions into the text the screen shows,
 * grabbing a widget to PNG, and supplying an echo channel that always answers. test_application
 * must run before any widget exists, because it sets the platform variable that QApplication reads
 * when it is built. on_next_modal parents a timer to that application, and the timer polls every 5
 * ms until a new visible modal widget appears. It then runs the action once and deletes itself.
 * answer_next_message is built on on_next_modal.
 */
#include "ui/ui_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <memory>

namespace braidor::test {

namespace {

// The offscreen platform with one screen of BRAIDOR_TEST_SCREEN ("1600x1000";
// by default 1920 x 1200, a common desktop): a configuration file in the
// temporary folder that names it.
void use_offscreen_screen() {
    // These defaults hold when BRAIDOR_TEST_SCREEN is unset or cannot be parsed.
    int width = 1920;
    int height = 1200;
    if (const char* size = std::getenv("BRAIDOR_TEST_SCREEN")) {
        int w = 0;
        int h = 0;
        // Both numbers must parse and both must be positive. "1600x1000" gives 1600 and 1000,
        // while "800x" or "0x600" keep the defaults.
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            width = w;
            height = h;
        }
    }
    // Each size gets its own file, so processes that ask for different screens never share one.
    // For example, 1600x1000 uses braidor-screen-1600x1000.json in the temporary folder.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("braidor-screen-" + std::to_string(width) + "x" + std::to_string(height) + ".json");
    // An existing file of that name is reused as it is and is not written again.
    if (!std::filesystem::exists(file)) {
        // The text goes to a name unique to this process and is then renamed into place, so a test
        // process running at the same time never reads a half-written file.
        const std::filesystem::path temporary = file.string() + "." + std::to_string(getpid());
        std::ofstream(temporary) << "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": " << width
                                 << ", \"height\": " << height << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
        // The error_code overload of rename does not throw, so a failed rename does not stop the
        // test.
        std::error_code ignored;
        std::filesystem::rename(temporary, file, ignored);
    }
    // This overwrites the variable, so a bare "offscreen" becomes offscreen with this screen file.
    // It only takes effect when the first QApplication is built.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
}

}  // namespace

QApplication& test_application() {
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "braidor-tests";
    static char* argv[] = {name, nullptr};
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Only an unset platform or a plain "offscreen" gets the configured screen. Any other platform
    // the caller chose is left alone.
    if (platform == nullptr || std::string_view(platform) == "offscreen") use_offscreen_screen();
    // Never destroyed: Qt's objects must not outlive their application at exit.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

void on_next_modal(std::function<void(QWidget*)> action) {
    // The modal that is open now is remembered, so it is not taken as "the next" one. An example
    // is the dialog whose button opens a message box.
    QWidget* const before = QApplication::activeModalWidget();
    auto* timer = new QTimer(&test_application());
    // The action is held in a shared_ptr so the lambda can be copied while every copy still refers
    // to the one action.
    auto pending = std::make_shared<std::function<void(QWidget*)>>(std::move(action));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, pending] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer keeps firing inside any running event loop, including the modal's own exec
        // loop, so the action runs while the modal is still open.
        if (modal == nullptr || modal == before || !modal->isVisible()) return;
        // The timer is stopped before the action runs, so an event loop nested inside the action
        // cannot start it a second time.
        timer->stop();
        timer->deleteLater();
        (*pending)(modal);
    });
    timer->start(5);
}

std::string file_written_note(QWidget* window) {
    // Only direct children of the top-level window are searched.
    auto* note = window->window()->findChild<QWidget*>("FileWrittenNote", Qt::FindDirectChildrenOnly);
    if (note == nullptr || !note->isVisible()) return "(no note)";
    const QString link = note->findChild<QLabel*>("L_Open_Folder")->text();
    // Adding 6 skips the six characters of `href="`. With `<a href="/tmp/out">` the text from
    // start up to the next quote is "/tmp/out".
    const qsizetype start = link.indexOf("href=\"") + 6;
    return (note->findChild<QLabel*>("L_File_Written")->text() + "\n" + link.mid(start, link.indexOf('"', start) - start))
        .toStdString();
}

void answer_next_message(MessageSeen& seen, const QString& button) {
    // seen is captured by reference, so it must outlive the moment the box appears.
    on_next_modal([&seen, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal that is not a message box is passed over. The timer has already stopped by then,
        // so no later box is answered.
        if (box == nullptr) return;
        seen.text = box->text().toStdString();
        seen.seen = true;
        // The default button is the starting choice. Any button whose text without '&' equals the
        // given text replaces it, and the last match wins.
        QAbstractButton* target = box->defaultButton();
        for (QAbstractButton* b : box->buttons())
            if (!button.isEmpty() && b->text().remove('&') == button) target = b;
        // If there is no default button and no match, the first button is clicked.
        if (target == nullptr && !box->buttons().isEmpty()) target = box->buttons().front();
        target->click();
    });
}

namespace {

// Each request is reported as sent and each wait returns with_data, with no network involved.
class AnsweringChannel final : public update::EchoChannel {
public:
    Status send_request(const update::Ipv4Octets&, std::uint16_t, std::string_view) override {
        return Status::success();
    }
    update::EchoReply await_reply(std::chrono::milliseconds) override { return update::EchoReply::with_data; }
};

}  // namespace

Result<std::unique_ptr<update::EchoChannel>> answering_echo_channel() {
    return Result<std::unique_ptr<update::EchoChannel>>(std::make_unique<AnsweringChannel>());
}

QString shown_caption(const QString& caption) {
    QString shown;
    // When an '&' has a character after it, the '&' is skipped and that character is copied as it
    // is. So "&&" gives "&", "&Save" gives "Save", and a lone '&' at the end stays.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

bool render_to_png(QWidget* widget, const std::string& file) {
    // Polishing first applies the style, so the grab looks like the shown widget. save returns
    // false when the file cannot be written.
    widget->ensurePolished();
    return widget->grab().save(QString::fromStdString(file), "PNG");
}

}  // namespace braidor::test

#include "app/configurator.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <iostream>

#include "app/converter_model_dialog.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/model_choice.h"

namespace braidor::ui {

Configurator::Configurator(app::Session& session) : session_(session) {
    make_main_window();
    main_window_->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main_window_->size(),
                                                  QApplication::primaryScreen()->availableGeometry()));
}

Configurator::~Configurator() = default;

void Configurator::make_main_window() {
    main_window_ = std::make_unique<TFBraidoreFirmWare>(session_);
    main_window_->set_model_switch(
        [this](int product_code, const std::string& configuration) { switch_model(product_code, configuration); });
}

void Configurator::switch_model(int product_code, const std::string& configuration) {
    session_.change_model(product_code);
    // Another instance may have that configuration open: said once the new window shows.
    const Status opened = configuration.empty() ? Status::success() : session_.activate(configuration);
    const Status saved = session_.save_settings();
    // The old window's own code may still be running (its menu or button
    // called this): it is hidden now and deleted once control is back in the
    // event loop. The new one is shown first, so that the program goes on.
    TFBraidoreFirmWare* old = main_window_.release();
    const QPoint at = old->pos();
    make_main_window();
    main_window_->move(at);
    main_window_->show();
    main_window_->activateWindow();
    old->hide();
    old->deleteLater();
    if (!opened) show_error(main_window_.get(), opened.message());
    if (!saved) show_error(main_window_.get(), saved.message());
}

int run_configurator(app::Session& session) {
    // Nothing is set on the application that Qt would append to window
    // titles: each window shows exactly its own title.
    Configurator configurator(session);
    configurator.main_window()->show();
    configurator.main_window()->tell_start_refusal();
    return QApplication::exec();
}

int start_configurator(const std::vector<std::string>& arguments, const std::filesystem::path& program_folder,
                       int build_product_code) {
    const Result<std::optional<int>> asked = app::product_option(arguments);
    if (!asked) {
        std::cerr << "braidor: " << asked.failure().message << "\n";
        return 2;
    }
    std::optional<int> product_code =
        app::start_model(*asked, app::read_settings(app::ProgramFolders::under(program_folder).settings_file()));
    if (!product_code) {
        TFConverterModel chooser(build_product_code);
        if (chooser.exec() != QDialog::Accepted) return 0;
        product_code = chooser.choice();
    }
    // The open configuration stays locked while it is open: a second
    // instance is told it is in use rather than editing it at the same time.
    app::Session session(*product_code, program_folder, app::ConfigurationHold::while_active);
    if (session.settings().product_code != *product_code) {
        // Remembered at once: the next start without --product is for this model.
        if (const Status saved = session.save_settings(); !saved)
            std::cerr << "braidor: " << saved.message() << "\n";
    }
    return run_configurator(session);
}

}  // namespace braidor::ui

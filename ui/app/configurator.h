#pragma once
// The configurator's life from a constructed QApplication to the end of its
// message loop: the converter model of the start, the main window first,
// centred on the screen, then the loop. Switching to another model makes the
// main window again for it.

#include <QPoint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"

namespace braidor::ui {

class TFBraidoreFirmWare;

// Owns the main window of a session and makes it again when the user
// switches to another converter model.
class Configurator {
public:
    explicit Configurator(app::Session& session);
    ~Configurator();

    TFBraidoreFirmWare* main_window() const { return main_window_.get(); }
    // The session works for product_code from now on (remembered in the
    // settings); `configuration`, when not empty, becomes the active one. A
    // new main window takes the old one's place; the old one goes.
    void switch_model(int product_code, const std::string& configuration);

private:
    void make_main_window();

    app::Session& session_;
    std::unique_ptr<TFBraidoreFirmWare> main_window_;
};

// Shows the main window of the session's variant and runs the message loop;
// returns the loop's exit code.
int run_configurator(app::Session& session);

// The whole start after the QApplication: the model asked for with
// `--product N` among `arguments` (the program's arguments without its own
// name), else the one last used in the program folder, else the one the user
// chooses in the converter model window (`build_product_code` preselected;
// Cancel ends the program). Returns the exit code; a --product that names no
// product code is refused with exit code 2.
int start_configurator(const std::vector<std::string>& arguments, const std::filesystem::path& program_folder,
                       int build_product_code);

}  // namespace braidor::ui

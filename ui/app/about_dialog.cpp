/*
 * Builds the About window at fixed positions from a Variant's texts. It widens the window when a
 * label would run past the right margin, and lengthens it by one line when a program folder is
 * shown. The logo and the web link both lead to open_product_page.
 */
#include "app/about_dialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#include "app/qt_text.h"
#include "app/window_look.h"

namespace braidor::ui {
namespace {

constexpr int kWidth = 406;
constexpr int kHeight = 148;
constexpr int kRightMargin = 11;
constexpr int kFolderLine = 28;

}  // namespace

void open_product_page(const app::Variant& variant) {
    const std::string address = variant.product_page_address();
    // An empty address opens nothing, so a click on either link then has no effect.
    if (!address.empty()) QDesktopServices::openUrl(QUrl(qs(address)));
}

TFAbout::TFAbout(const app::Variant& variant, QWidget* parent, const QString& program_folder) : QDialog(parent) {
    setObjectName("TFAbout");
    setWindowTitle("About");
    apply_window_look(this, kWidth, kHeight);

    // Private-label variants get a different object name and show the company name in place of the
    // link.
    auto* logo = add_label(this, variant.private_label() ? "I_PrivateLogo" : "I_Logo", 12, 12);
    logo->setFixedSize(96, 96);
    logo->setAlignment(Qt::AlignCenter);
    logo->setFrameShape(QFrame::Box);
    logo->setText(variant.private_label() ? qs(variant.company)
                                          : QStringLiteral("<a href=\"page\">Quorvane</a>"));
    // The lambda captures variant by copy, so it stays usable after the constructor's argument is
    // gone.
    connect(logo, &QLabel::linkActivated, this, [variant] { open_product_page(variant); });
    logo->setWordWrap(true);

    auto* description = add_label(this, "L_Description", 120, 12);
    description->setText("Software Braidor " + qs(variant.description));
    // adjustSize makes each label's geometry match its text, which the width loop below relies on.
    description->adjustSize();
    auto* code = add_label(this, "L_SW_Code", 120, 32);
    code->setText(qs(variant.software_code));
    code->adjustSize();
    auto* version = add_label(this, "L_Version", 120, 50);
    version->setText("Version : " + qs(variant.version));
    version->adjustSize();
    auto* document = add_label(this, "L_Doc_Code", 120, 68);
    document->setText("Document Code : " + qs(variant.document_code));
    document->adjustSize();

    auto* link = add_link_label(this, "L_Web", 120, 90);
    link->setText(QStringLiteral("<a href=\"page\">%1</a>").arg(qs(app::kMakerWebAddress)));
    link->adjustSize();
    // Hidden for private labels; isVisibleTo then also leaves it out of the width calculation.
    link->setVisible(!variant.private_label());
    connect(link, &QLabel::linkActivated, this, [variant] { open_product_page(variant); });

    // The program folder, below the logo, moves the OK button down a line.
    auto* folder = add_label(this, "L_Program_Folder", 12, 116);
    folder->setText("Program folder : " + program_folder);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder->adjustSize();
    folder->setVisible(!program_folder.isEmpty());
    const int shift = program_folder.isEmpty() ? 0 : kFolderLine;

    // The window keeps its 406 pixels where the texts fit in them; where the
    // font in use is wider, it grows so that no text is cut at its edge.
    int width = kWidth;
    // right() + 1 is the label's right edge; a label at x = 120 that is 300 pixels wide needs 420
    // + 11 = 431, so the window grows from 406 to 431.
    for (const QLabel* label : {description, code, version, document, link, folder})
        if (label->isVisibleTo(this)) width = std::max(width, label->geometry().right() + 1 + kRightMargin);
    setFixedSize(width, kHeight + shift);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Btn_OK");
    // Right-aligned at the margin; at width 406 the button sits at x = 310, and the shift moves it
    // below the folder line.
    ok->setGeometry(width - kRightMargin - 85, 110 + shift, 85, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();  // opens on OK, not on the link above it: Enter closes the window
    assign_mnemonics(this);
}

}  // namespace braidor::ui

#pragma once
// TFAbout: the About window.

#include <QDialog>

#include "app/variant.h"

namespace braidor::ui {

class TFAbout : public QDialog {
    Q_OBJECT
public:
    // `program_folder`, when given, is shown so that the user knows where
    // configurations and settings are kept.
    TFAbout(const app::Variant& variant, QWidget* parent = nullptr, const QString& program_folder = {});
};

// Opens the maker's product page of the variant (nothing for private labels).
void open_product_page(const app::Variant& variant);

}  // namespace braidor::ui

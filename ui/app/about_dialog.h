#pragma once
// TFAbout: the About window.

#include <QDialog>

#include "app/variant.h"

namespace braidor::ui {

class TFAbout : public QDialog {
    Q_OBJECT
public:
    TFAbout(const app::Variant& variant, QWidget* parent = nullptr);
};

// Opens the maker's product page of the variant (nothing for private labels).
void open_product_page(const app::Variant& variant);

}  // namespace braidor::ui

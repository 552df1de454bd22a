#pragma once
// Which tabs of the options window a product code shows.

namespace braidor::app {

enum class OptionTab { Language, Connection, AdvancedFunctions, SoftwareSettings };

bool shows_option_tab(int product_code, OptionTab tab);

}  // namespace braidor::app

#include "config/ConfigurationMenu.h"

namespace markat::config {

// PLACEHOLDER: replaced when this screen is built.
void ConfigurationMenu(app::RunState&) {}

}  // namespace markat::config

#pragma once
// FONT CARTRIDGE SELECTION MENU: the address font, one of the eight of the font table.
#include <string_view>

#include "frame/RunState.h"

namespace markat::config {

void FontSelectionScreen(app::RunState& state);

// The title, the eight font lines (the one of highlightedCode bright) and the prompt.
void drawFontMenu(app::RunState& state, std::string_view highlightedCode);

}  // namespace markat::config

#pragma once
// The input field of every typing screen: a placeholder of shade characters, then one
// line typed over it from its first cell.
#include <string>
#include <string_view>

#include "frame/RunState.h"
#include "platform/Cp437.h"
#include "platform/LineEditor.h"

namespace markat::db {

inline constexpr char LightShade = platform::glyph::LightShade;  // the adding screen's fields
inline constexpr char DarkShade = platform::glyph::DarkShade;   // corrections, search and list-name fields

// Puts the cursor on the start cell, shows it, and reads the typed text (Enter not
// included), at most `width` characters: a key past them sounds the bell and is dropped.
// Up in the empty field brings back `recalled`. The placeholder is the caller's to draw.
std::string readShadedField(app::RunState& state, int row, int col, int width = platform::MaxLineLength,
                            std::string_view recalled = {});

}  // namespace markat::db

#pragma once
// How the adding and editing screens refuse what they cannot store.
#include <string_view>

#include "frame/RunState.h"

namespace markat::db {

inline constexpr std::string_view EmptyNameLineMessage = "THE NAME LINE (LINE 1) MUST NOT BE EMPTY.";

// The bell and the message on row 22 (centred when col is 0) in the colour of the
// screen's warnings, the cursor hidden; then a key, asked for on row 24 with
// "Press Any Key...." when pressAnyKey is set. Row 22 is cleared afterwards.
void refuseOnRow22(app::RunState& state, int col, platform::ColourPair colour, std::string_view message,
                   bool pressAnyKey);

}  // namespace markat::db

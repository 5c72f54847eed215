/*
 * Places a visible cursor on a field's first cell, then leaves the typing to the keyboard's line
 * reader.
 */
#include "frame/ShadedField.h"

namespace markat::db {

std::string readShadedField(app::RunState& state, int row, int col, int width, std::string_view recalled) {
  state.screen.locate(row, col);
  state.screen.showCursor(true);
  return state.keyboard.readLine(width, recalled);
}

}  // namespace markat::db

#include "frame/ShadedField.h"

namespace markat::db {

std::string readShadedField(app::RunState& state, int row, int col) {
  state.screen.locate(row, col);
  state.screen.showCursor(true);
  return state.keyboard.readLine();
}

}  // namespace markat::db

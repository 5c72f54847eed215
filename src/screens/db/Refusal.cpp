/*
 * Shows why something cannot be stored, holds the message until a key is pressed, then removes it.
 */
#include "screens/db/Refusal.h"

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "model/lists/SearchMatch.h"

namespace markat::db {

void refuseOnRow22(app::RunState& state, int col, platform::ColourPair colour, std::string_view message,
                   bool pressAnyKey) {
  platform::Screen& screen = state.screen;
  screen.bell();
  screen.showCursor(false);
  // Screen columns count from 1, which leaves 0 free to ask for centring by the message length.
  app::put(screen, 22, col != 0 ? col : centredColumn(static_cast<int>(message.size())), colour, message);
  if (pressAnyKey) app::put(screen, 24, 33, app::Colour::Wait, "Press Any Key....");
  screen.setColour(app::Colour::Normal);
  state.keyboard.nextKey();
  screen.clearRows(22, 22);
}

}  // namespace markat::db

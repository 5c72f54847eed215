/*
 * Turns the kind of damage found in the open list into a one-line note and draws it at a given
 * position; a list without damage gives an empty note, and the screen stays untouched.
 */
#include "screens/db/ListDamageNotice.h"

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"

namespace markat::db {

std::string listDamageNotice(const AddressDatabase& database) {
  const std::string& name = database.fileName();
  switch (database.damage()) {
    case ListDamage::None: return "";
    case ListDamage::PartialRecord: return name + " ends in a partial record; it is read-only in this run.";
    case ListDamage::LineEnds: return name + " holds CR or LF bytes in its records; it is read-only in this run.";
  }
  // Reached just for a value outside the cases above.
  return "";
}

void drawListDamageNotice(app::RunState& state, int row, int col) {
  const std::string notice = listDamageNotice(state.database);
  if (!notice.empty()) app::put(state.screen, row, col, app::Colour::Label, notice);
}

}  // namespace markat::db

#include "screens/db/BrowseScreen.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "platform/Cp437.h"
#include "screens/print/PrintFromRecord.h"

namespace markat::db {
namespace {

using namespace app;

constexpr int PageStep = 6;
constexpr int RowsPerPair = 7;

// A slot of the table; numbers outside it show as the empty record.
AddressRecord slot(const RunState& state, int n) {
  return n >= 1 && n <= MaxRecords ? state.database.table()[n] : AddressRecord{};
}

void drawPair(RunState& state, int first, int top) {
  platform::Screen& screen = state.screen;
  for (int column : {1, 40}) {
    const int n = column == 1 ? first : first + 1;
    put(screen, top, column, Colour::Label, "Record " + std::to_string(n) + " ");
    for (int k = 1; k <= LinesPerRecord; ++k) screen.writeAt(top + k, column, Colour::Bright, slot(state, n).line(k));
  }
  screen.writeAt(top + 6, 1, Colour::Bright, std::string(platform::ScreenCols, '-'));
}

struct BarPiece {
  const char* text;
  platform::ColourPair colour;
};

constexpr BarPiece kCommandBar[] = {
    {" PgDn=Next", Colour::BannerText},
    {" │ ", Colour::Separator},
    {"PgUp=Last", Colour::BannerText},
    {" │ ", Colour::Separator},
    {"ESC = Go to Main Menu", Colour::BannerText},
    {" │ ", Colour::Separator},
    {"F4 = Select A Record To Print  ", Colour::BannerText},
};

void drawCommandBars(RunState& state) {
  platform::Screen& screen = state.screen;
  screen.setColour(Colour::BannerText);
  screen.clearRows(22, 22);
  put(screen, 22, 23, Colour::BannerText, "Database in use:  ");
  screen.setColour(Colour::BannerYellow);
  screen.write(upperAscii(state.settings.databaseName));

  screen.locate(23, 1);
  for (const BarPiece& piece : kCommandBar) {
    screen.setColour(piece.colour);
    screen.write(platform::toCp437(piece.text));
  }
  std::string doubleLine;
  for (int c = 0; c < platform::ScreenCols; ++c) doubleLine += "═";
  put(screen, 24, 1, Colour::Separator, doubleLine);
}

// The 16-bit page bounds may only move while they stay representable.
bool canMoveForward(const BrowsePage& page) {
  return page.lastShown <= std::numeric_limits<std::int16_t>::max() - PageStep;
}

// Reads the number typed after the F4 prompt: a whole number from 0 to 32767, blanks
// around it allowed; anything else is no record number.
std::optional<int> parseRecordNumber(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return 0;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  std::size_t i = begin;
  if (text[i] == '+') ++i;
  if (i == end) return std::nullopt;
  long value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

void BrowseScreen(RunState& state) {
  platform::Screen& screen = state.screen;
  screen.setColour(Colour::Normal);
  screen.clearAll();
  for (int pair = 0; pair < 3; ++pair) {
    const int first = state.browsePage.firstShown + 2 * pair;
    if (first > MaxRecords) continue;  // its rows stay blank
    drawPair(state, first, 1 + RowsPerPair * pair);
  }
  drawCommandBars(state);
  StatusLine(state);
  screen.setColour(Colour::Normal);
  state.keyboard.waitForHotKey();
}

void showPreviousPage(RunState& state) {
  BrowsePage& page = state.browsePage;
  if (page.firstShown > 1) {
    page.firstShown = static_cast<std::int16_t>(page.firstShown - PageStep);
    page.lastShown = static_cast<std::int16_t>(page.lastShown - PageStep);
  }
  BrowseScreen(state);
}

void showNextPage(RunState& state) {
  BrowsePage& page = state.browsePage;
  if (state.database.recordCount() > page.lastShown && canMoveForward(page)) {
    page.firstShown = static_cast<std::int16_t>(page.firstShown + PageStep);
    page.lastShown = static_cast<std::int16_t>(page.lastShown + PageStep);
  }
  BrowseScreen(state);
}

void printRecordByNumber(RunState& state) {
  platform::Screen& screen = state.screen;
  for (;;) {
    screen.setColour(Colour::Normal);
    screen.clearRows(23, 23);
    put(screen, 23, 20, Colour::Bright, "Enter Record Number To Print: ");
    screen.setColour(Colour::Normal);
    const std::optional<int> number = parseRecordNumber(state.keyboard.readLine());
    if (!number) {
      // Only a record number may choose what is printed: ask again.
      screen.bell();
      screen.clearRows(24, 24);
      put(screen, 24, 10, Colour::Bright, "Please type a record number from 1 to 32767, or ENTER alone.");
      continue;
    }
    if (*number == 0) return;
    state.currentRecordNumber = static_cast<std::int16_t>(*number);
    state.currentRecord = state.database.readRecord(*number);
    print::printEnvelopeFromRecord(state);
    return;
  }
}

}  // namespace markat::db

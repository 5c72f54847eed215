/*
 * Lets the user switch return-address printing on or off, choose its size and step through the
 * stored return addresses. Each pass of the loop redraws the menu from the run state, reads one
 * key and applies it there, so the next redraw shows the result. The address and the list are
 * loaded before the loop, since both drawing and selecting work on them. The address goes back to
 * its file when X ends the loop; the two settings are changed in memory here.
 */
#include "screens/config/ReturnAddressScreen.h"

#include <string>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "model/print/ReturnAddressFile.h"

namespace markat::config {
namespace {

namespace Colour = app::Colour;

constexpr int Left = 23;

void drawScreen(app::RunState& state) {
  platform::Screen& s = state.screen;
  const app::Settings& settings = state.settings;
  app::StatusLine(state);
  app::put(s, 6, 33, Colour::Title, "RETURN ADDRESS");
  app::put(s, 7, Left, Colour::Normal, "  Return address is currently:");
  s.writeAt(8, Left, Colour::Normal, std::string(35, '-'));
  for (int k = 1; k <= db::LinesPerRecord; ++k) {
    app::put(s, 8 + k, Left, Colour::Normal, "Line " + std::to_string(k) + ":  ");
    s.setColour(Colour::Bright);
    s.write(state.returnAddress.line(k));
  }
  s.writeAt(14, Left, Colour::Normal, std::string(35, '-'));

  // The alternative texts have equal widths, so each pass overwrites the last.
  app::put(s, 16, Left, Colour::Title, "Return Address Size is      ");
  // Any stored value other than "R" shows as SMALL.
  app::put(s, 16, s.cursorCol(), Colour::Bright, settings.returnAddressSize == "R" ? "REGULAR" : "  SMALL");
  app::put(s, 17, Left, Colour::Title, "Print Return Address           ");
  app::put(s, 17, s.cursorCol(), Colour::Bright, app::isOn(settings.printReturnAddress) ? " YES" : "  NO");

  app::putMenuItem(s, 19, Left, Colour::Title, Colour::Bright, {"Print Return Address?........", "Y", "es,", "N", "o"});
  app::putMenuItem(s, 20, Left, Colour::Title, Colour::Bright, {"Print Size............", "R", "egular/", "S", "mall"});
  app::putMenuItem(s, 21, Left, Colour::Title, Colour::Bright, {"Select Another Return Address.....", "A"});
  app::putMenuItem(s, 22, Left, Colour::Title, Colour::Bright, {"Exit to Previous Menu.............", "X"});
  app::put(s, 24, 1, Colour::Notice,
           " TO ADD, DELETE OR EDIT RETURN ADDRESSES, MAKE RETADDR.LST THE CURRENT DATABASE ");
}

}  // namespace

void selectNextReturnAddress(app::RunState& state) {
  const print::ReturnAddressList& list = state.returnAddressList;
  // With an empty list the index and the current address stay as they are.
  if (list.count == 0) return;
  ++state.returnAddressIndex;
  // Slots are used from 1, and both the capacity and the number loaded bound the index. With three
  // addresses, 3 becomes 4, exceeds the count and wraps to 1.
  if (state.returnAddressIndex > print::MaxReturnAddresses || state.returnAddressIndex > list.count)
    state.returnAddressIndex = 1;
  state.returnAddress = list.slots[state.returnAddressIndex];
}

const app::HelpPage kHelpPage{"RETURN ADDRESS",
                          "Whether envelopes carry a return address, in which size, and which one.",
                          {{"Y N", "print the return address, or not"},
                           {"R S", "regular or small print"},
                           {"A", "the next return address of RETADDR.LST"},
                           {"X", "back to the configuration menu"}}};

void returnAddressScreen(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& s = state.screen;
  state.returnAddress = print::loadReturnAddress(state.files);
  state.returnAddressList = print::loadReturnAddressList(state.files);
  app::TitleBanner(state);
  s.setColour(Colour::Normal);
  // Cleared once, before the loop: drawScreen writes over its own text and clears nothing.
  s.clearRows(6, 25);

  for (;;) {
    drawScreen(state);
    s.setColour(Colour::Bright);
    s.locate(23, 20);
    std::uint8_t key = app::MenuKey(state.keyboard);
    switch (key) {
      case 'Y': state.settings.printReturnAddress = "Y"; break;
      case 'N': state.settings.printReturnAddress = "N"; break;
      case 'R': state.settings.returnAddressSize = "R"; break;
      case 'S': state.settings.returnAddressSize = "S"; break;
      case 'A': selectNextReturnAddress(state); break;
      default: break;
    }
    // A break inside the switch would leave just the switch, so X is tested here.
    if (key == 'X') break;
    s.writeAt(23, 20, std::string(60, ' '));
    s.setColour(Colour::Normal);
  }
  // Rewritten even when nothing changed.
  print::saveReturnAddress(state.files, state.returnAddress);
}

}  // namespace markat::config

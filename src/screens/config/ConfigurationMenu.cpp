/*
 * Draws the configuration menu and runs the function behind each letter pressed until X. One
 * table, kItems, feeds the drawing, the help page and the key search, so a new entry there appears
 * in all three. Functions it starts share the RunState and may overwrite the menu's rows, since
 * each pass of the loop draws them again.
 */
#include "screens/config/ConfigurationMenu.h"

#include <string_view>

#include "frame/Colours.h"
#include "frame/Help.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "screens/config/FontSelectionScreen.h"
#include "screens/config/MarginScreen.h"
#include "screens/config/PrinterPortScreen.h"
#include "screens/config/ReturnAddressScreen.h"
#include "screens/db/SelectDatabaseScreen.h"

namespace markat::config {
namespace {

namespace Colour = app::Colour;

struct ConfigurationItem {
  int row;
  // The list only refers to its strings; they live as long as kItems because the table is built at
  // namespace scope. An item assembled in a function and kept longer would dangle.
  std::initializer_list<std::string_view> parts;  // plain, highlighted, plain
  std::uint8_t key;
  void (*screen)(app::RunState&);  // none for the keys the menu handles itself
};

// The setting is text: a value isOn takes as on becomes N, and every other value becomes Y.
void toggleBarCode(app::RunState& state) {
  state.settings.printBarCode = app::isOn(state.settings.printBarCode) ? "N" : "Y";
}

// Keys must differ: the search in ConfigurationMenu does not stop at a match, so two items with
// one key would both run.
const ConfigurationItem kItems[] = {
    {11, {"Select ", "D", "atabase"}, 'D', db::SelectDatabaseScreen},
    {12, {"Select ", "F", "ont"}, 'F', FontSelectionScreen},
    {13, {"Configure ", "R", "eturn Address"}, 'R', returnAddressScreen},
    {14, {"Select ", "P", "rinter Port"}, 'P', PrinterPortScreen},
    {15, {"Change Address ", "M", "argins"}, 'M', MarginScreen},
    {16, {"Toggle PostNet ", "B", "ar Code Printing"}, 'B', toggleBarCode},
    {17, {"E", "X", "it to Main Menu"}, 'X', nullptr},
};

void drawMenu(app::RunState& state) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::Normal);
  s.clearRows(6, 24);
  app::put(s, 9, 30, Colour::Title, "PROGRAM CONFIGURATION");
  for (const ConfigurationItem& item : kItems) app::putMenuItem(s, item.row, 32, Colour::Normal, Colour::Bright, item.parts);
  app::put(s, 19, 24, Colour::Title, "Press Highlighted Letter To Select");
  s.setColour(Colour::Normal);
  s.clearRows(20, 24);
  app::StatusLine(state);
}

// The menu's help lists the menu's own items.
app::HelpPage menuHelp() {
  app::HelpPage page{"PROGRAM CONFIGURATION", "Change the settings: the list, the font, the return address, the printer port, the "
                     "margins and the bar code. They are saved when MARKAT ends with X.", {}};
  for (const ConfigurationItem& item : kItems) page.keys.push_back(app::menuItemKey(item.key, item.parts));
  return page;
}

}  // namespace

void ConfigurationMenu(app::RunState& state) {
  // Declared before the topic that is given it, so the page is destroyed after the topic.
  const app::HelpPage helpPage = menuHelp();
  const app::HelpTopic help(state.keyboard, helpPage);
  app::TitleBanner(state);
  for (;;) {
    drawMenu(state);
    std::uint8_t key = app::MenuKey(state.keyboard);
    if (key == 'X') break;
    // A key outside the table matches nothing and merely leads to a redraw.
    for (const ConfigurationItem& item : kItems)
      if (item.key == key && item.screen) item.screen(state);
  }
  state.screen.setColour(Colour::Normal);
}

}  // namespace markat::config

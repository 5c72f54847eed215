#include "program/Program.h"

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "screens/config/ConfigurationMenu.h"
#include "screens/db/AddRecordsScreen.h"
#include "screens/db/BrowseScreen.h"
#include "screens/db/ListDamageNotice.h"
#include "screens/db/SearchScreen.h"
#include "screens/db/SelectDatabaseScreen.h"
#include "screens/print/EnvelopePreview.h"
#include "screens/print/PrintAllRecords.h"
#include "screens/print/PrintLabelsScreen.h"
#include "screens/print/QuickPrint.h"
#include "model/lists/ListName.h"
#include "model/print/ReturnAddressFile.h"
#include "program/commands/Commands.h"

namespace markat::app {
namespace {

const MainMenuItem kMainMenu[] = {
    {'A', 21, 3, {"", "A", "dd New Names To Database"}, db::AddRecordsScreen},
    {'Q', 22, 3, {"", "Q", "uickprint An Envelope (No Save)"}, print::quickPrintEnvelope},
    {'P', 23, 3, {"", "P", "rint Envelope From Database"}, db::SearchScreen},
    {'E', 21, 40, {"", "E", "dit Records"}, db::SearchScreen},
    {'N', 22, 40, {"Pri", "N", "t All Records"}, print::printAllRecords},
    {'S', 23, 40, {"Di", "S", "play All Records"}, db::BrowseScreen},
    {'C', 21, 63, {"", "C", "onfigure MARKAT"}, config::ConfigurationMenu},
    {'D', 22, 63, {"Change ", "D", "atabase"}, db::SelectDatabaseScreen},
    {'X', 23, 63, {"E", "X", "it to DOS"}, nullptr},  // the main loop ends the run
};

// Keys of the main menu without a character of their own (not drawn in its box).
struct MainMenuFunctionKey {
  std::uint8_t scan;
  const char* name;  // as the help shows it
  const char* meaning;
  void (*screen)(RunState&);
};

const MainMenuFunctionKey kMainMenuFunctionKeys[] = {
    {platform::Scan::F5, "F5", "Print Labels Of The List", print::PrintLabelsScreen},
};

void (*functionKeyScreen(const platform::Key& key))(RunState&) {
  for (const MainMenuFunctionKey& item : kMainMenuFunctionKeys)
    if (key.isExtended(item.scan)) return item.screen;
  return nullptr;
}

// The main menu's help lists the menu's own items, as the box shows them.
HelpPage mainMenuHelp() {
  HelpPage page{"MAIN MENU", "Choose what to do: press the highlighted letter of an item. X saves the settings and ends.", {}};
  for (const MainMenuItem& item : kMainMenu) page.keys.push_back(menuItemKey(item.key, item.parts));
  for (const MainMenuFunctionKey& item : kMainMenuFunctionKeys) page.keys.push_back({item.name, item.meaning});
  return page;
}

}  // namespace

bool isPc8CommandTail(const std::string& commandTail) {
  std::size_t start = commandTail.find_first_not_of(' ');
  return start != std::string::npos && upperAscii(commandTail.substr(start)) == "MRKPC8";
}

Program::Program(platform::Console& console, platform::FileSystem& files, platform::PrinterPortFactory& printers,
                 std::string commandTail)
    : commandTail_(std::move(commandTail)),
      keyboard_(console, screen_),
      trap_(screen_, keyboard_),
      files_(files, trap_),
      state_(screen_, keyboard_, trap_, files_, printers),
      mainMenuHelp_(mainMenuHelp()) {
  keyboard_.setCommandNames(commandNames());
}

ProgramResult Program::run() {
  try {
    startUp();
    mainLoop();
    exitSequence();
    return {0, ""};
  } catch (const BreakInterrupt&) {
    state_.database.closeList();
    screen_.setColour(Colour::Normal);
    keyboard_.discardInput();
    screen_.writeAt(24, 1, "Break");
    screen_.newline();
    keyboard_.show();
    return {130, "Break: MARKAT ended without saving its settings."};
  } catch (const FatalDeviceError& error) {
    return endWithError(error.what());
  } catch (const DiskWriteGivenUp& error) {
    return endWithError(error.what());
  } catch (const platform::IoError& error) {
    // A fault outside the trap's reach, such as a list name no file can have.
    return endWithError(error.what());
  }
}

ProgramResult Program::endWithError(const std::string& what) {
  state_.database.closeList();
  std::string message = "MARKAT ended: ";
  message += what;
  return {1, message};
}

void Program::startUp() {
  // Tables are created empty with the run state; the trap is in force through files_.
  state_.settings.pc8SymbolSet = isPc8CommandTail(commandTail_);
  for (const char* name : {print::ReturnAddressFile, print::ReturnAddressListFile, ConfigFile})
    state_.files.touch(name);
  bool pc8 = state_.settings.pc8SymbolSet;
  settingsBytesAtStart_ = state_.files.readFile(ConfigFile);
  state_.settings = parseSettings(settingsBytesAtStart_);
  state_.settings.pc8SymbolSet = pc8;
  // The name stays as loaded (the status line shows it so); its file is the list's.
  listNameReplaced_ = !db::storedListFile(state_.settings.databaseName);
  if (listNameReplaced_) state_.settings.databaseName = DefaultListFile;
  state_.database.openList(currentListFile());
  state_.returnAddressList = print::loadReturnAddressList(state_.files);
  state_.browsePage = BrowsePage{};
}

std::string Program::currentListFile() const {
  return db::storedListFile(state_.settings.databaseName).value_or(DefaultListFile);
}

void Program::mainLoop() {
  const HelpTopic help(keyboard_, mainMenuHelp_);
  std::optional<HotAction> action;
  for (;;) {
    try {
      if (action) {
        HotAction pending = *action;
        action.reset();
        runHotAction(pending);
        continue;
      }
      drawMainScreen();
      keyboard_.checkpoint();
      // A letter, or a function key of the menu; any other key without a character is ignored.
      platform::Key key = keyboard_.nextKey();
      while ((key.unmappable || key.ch == 0) && !functionKeyScreen(key)) key = keyboard_.nextKey();
      if (auto* screen = functionKeyScreen(key)) {
        screen_.resetScrollWindow();
        screen(state_);
        continue;
      }
      const auto letter = static_cast<std::uint8_t>(upperAscii(static_cast<char>(key.ch)));
      if (letter == 'X') return;
      runMenuChoice(letter);
    } catch (const HotKeyInterrupt& interrupt) {
      action = interrupt.action;
    }
  }
}

void Program::drawMainScreen() {
  TitleBanner(state_);
  MainMenuBox(state_, kMainMenu);
  if (!state_.logoShown) {
    drawWelcome(state_);
    db::drawListDamageNotice(state_, 16, 1);
    if (listNameReplaced_) put(screen_, 17, 1, Colour::Label, db::UnusableStoredListNotice);
    state_.logoShown = true;
  } else {
    print::drawEnvelopePreview(state_);
  }
  screen_.setColour(Colour::Normal);
  screen_.showCursor(false);
}

void Program::runMenuChoice(std::uint8_t key) {
  for (const MainMenuItem& item : kMainMenu) {
    if (item.key == key && item.screen != nullptr) {
      screen_.resetScrollWindow();
      item.screen(state_);
      return;
    }
  }
}

void Program::runHotAction(HotAction action) {
  screen_.resetScrollWindow();
  screen_.showCursor(false);
  switch (action) {
    case HotAction::MainMenu:
      screen_.setColour(Colour::Normal);
      screen_.clearAll();
      break;
    // The browse display never returns: it waits until the next hot key unwinds it.
    case HotAction::PreviousPage:
      db::showPreviousPage(state_);
      break;
    case HotAction::NextPage:
      db::showNextPage(state_);
      break;
    case HotAction::PrintByNumber:
      db::printRecordByNumber(state_);
      break;
  }
}

void Program::exitSequence() {
  screen_.setColour(Colour::Normal);
  screen_.clearAll();
  screen_.showCursor(false);
  state_.database.closeList();
  // A disk fault from here on may be left: the run then ends without that write and
  // without the ones after it, saying which file was not written.
  trap_.offerLeavingDiskFaults();
  // An unchanged file is left alone: no rewrite, no sync.
  const std::string settingsBytes = settingsFileBytes(state_.settings);
  try {
    if (settingsBytes != settingsBytesAtStart_) state_.files.replaceFile(ConfigFile, settingsBytes);
  } catch (const DiskWriteGivenUp& error) {
    throw DiskWriteGivenUp(std::string(ConfigFile) + " was not written (" + error.what() + "); " +
                           currentListFile() + " is left as it was");
  }
  try {
    state_.database.compactList(currentListFile());
  } catch (const DiskWriteGivenUp& error) {
    throw DiskWriteGivenUp(currentListFile() + " was not compacted (" + error.what() + "); it is left as it was");
  }
}

}  // namespace markat::app

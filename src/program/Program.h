#pragma once
// The program from start-up to exit: the data files, the settings, the current list and
// the main loop.
#include <string>

#include "frame/DeviceErrorTrap.h"
#include "frame/HotKeys.h"
#include "frame/RunState.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/PrinterPort.h"
#include "platform/Screen.h"

namespace markat::app {

struct ProgramResult {
  int exitStatus = 0;
  std::string message;  // for the user once the terminal is restored; empty on a normal exit
};

// True when the command tail, leading blanks skipped and letters folded, is "MRKPC8".
bool isPc8CommandTail(const std::string& commandTail);

class Program {
 public:
  Program(platform::Console& console, platform::FileSystem& files, platform::PrinterPortFactory& printers,
          std::string commandTail);

  // Start-up, the main loop until X, and the exit sequence.
  ProgramResult run();

  RunState& state() { return state_; }
  platform::Screen& screen() { return screen_; }

 private:
  void startUp();
  void mainLoop();
  void drawMainScreen();
  void runMenuChoice(std::uint8_t key);
  void runHotAction(HotAction action);
  void exitSequence();
  ProgramResult endWithError(const std::string& what);
  // The file of the current list name, by the rule the database screen applies.
  std::string currentListFile() const;

  std::string commandTail_;
  // MARKAT.CFG as loaded: the exit writes it only when the settings' bytes differ.
  std::string settingsBytesAtStart_;
  // The settings named no list the database screen would open; the first main screen says so.
  bool listNameReplaced_ = false;
  platform::Screen screen_;
  Keyboard keyboard_;
  DeviceErrorTrap trap_;
  platform::RetryingFileSystem files_;
  RunState state_;
  const HelpPage mainMenuHelp_;
};

}  // namespace markat::app

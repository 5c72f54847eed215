#include "frame/DeviceErrorTrap.h"

#include "frame/Colours.h"

namespace markat::app {
namespace {

using platform::IoCondition;

struct DeviceErrorMessage {
  IoCondition condition;
  int column;
  const char* text;
};

constexpr DeviceErrorMessage kMessages[] = {
    {IoCondition::PrinterNotResponding, 5,
     "Printer not responding! Please turn printer on, then press any key ..."},
    {IoCondition::WriteProtected, 5, "Disk is write protected. Remove write protection, then press a key..."},
    {IoCondition::NotReady, 10, "Disk not ready.  Close disk door, then press any key . . ."},
    {IoCondition::DiskFull, 5, "Disk full. Make room on the disk, then press any key . . ."},
};

}  // namespace

void DeviceErrorTrap::onFault(const platform::IoError& error) {
  const platform::ColourPair colour = screen_.colour();
  const int row = screen_.cursorRow(), col = screen_.cursorCol();
  const bool cursor = screen_.cursorVisible();

  screen_.bell();
  screen_.resetScrollWindow();
  const DeviceErrorMessage* message = nullptr;
  for (const auto& m : kMessages)
    if (m.condition == error.condition) message = &m;

  screen_.setColour(Colour::Bright);
  if (message) {
    screen_.writeAt(24, message->column, message->text);
  } else {
    screen_.clearRows(24, 24);
    // Nothing at the machine can mend this: say so, then end without saving.
    // A long text loses its middle (usually a path), so the system's reason stays readable.
    const std::string suffix = " - press a key to end.";
    std::string text = error.what();
    const std::size_t room = platform::ScreenCols - suffix.size();
    if (text.size() > room) text = text.substr(0, 20) + "..." + text.substr(text.size() - (room - 23));
    screen_.writeAt(24, 1, text + suffix);
  }
  keyboard_.nextKeyHoldingHotKeys();
  screen_.setColour(Colour::Normal);
  screen_.clearRows(24, 24);
  if (!message) throw FatalDeviceError(error.what());

  screen_.setColour(colour);
  screen_.locate(row, col);
  screen_.showCursor(cursor);
}

}  // namespace markat::app

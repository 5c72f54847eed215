#include "frame/DeviceErrorTrap.h"

#include <array>

#include "frame/Colours.h"

namespace markat::app {
namespace {

using platform::IoCondition;

constexpr int MessageRow = 24;
constexpr int DetailRow = 23;
constexpr int DetailColumn = 5;

constexpr const char* kPrinterMessage = "Printer not responding! Please turn printer on, then press any key ...";

struct DeviceErrorMessage {
  IoCondition condition;
  int column;
  const char* text;
  const char* detailEnd;  // after what failed and why on row 23
};

constexpr DeviceErrorMessage kMessages[] = {
    {IoCondition::PrinterNotResponding, 5, kPrinterMessage, " - Esc cancels the print"},
    {IoCondition::PrinterUnusable, 5, kPrinterMessage, " - a key cancels the print"},
    {IoCondition::WriteProtected, 5, "Disk is write protected. Remove write protection, then press a key...", ""},
    {IoCondition::NoPermission, 5, "No permission to write. Put the permissions right, then press a key...", ""},
    {IoCondition::NotReady, 10, "Disk not ready.  Close disk door, then press any key . . .", ""},
    {IoCondition::DiskFull, 5, "Disk full. Make room on the disk, then press any key . . .", ""},
};

const DeviceErrorMessage* messageFor(IoCondition condition) {
  for (const auto& m : kMessages)
    if (m.condition == condition) return &m;
  return nullptr;
}

// Row 23 as the interrupted screen drew it, to be put back when the trap ends.
class SavedRow {
 public:
  SavedRow(const platform::Screen& screen, int row) : row_(row) {
    for (int col = 1; col <= platform::ScreenCols; ++col) cells_[static_cast<std::size_t>(col - 1)] = screen.cell(row, col);
  }
  void restore(platform::Screen& screen) const {
    for (int col = 1; col <= platform::ScreenCols; ++col) {
      const platform::Cell& cell = cells_[static_cast<std::size_t>(col - 1)];
      screen.setColour(cell.foreground + (cell.blink ? 16 : 0), cell.background);
      screen.writeAt(row_, col, std::string(1, static_cast<char>(cell.ch)));
    }
  }

 private:
  int row_;
  std::array<platform::Cell, platform::ScreenCols> cells_{};
};

// Nothing at the machine can mend this: say so on row 24, then end without saving.
void reportFatal(platform::Screen& screen, const platform::IoError& error) {
  screen.clearRows(MessageRow, MessageRow);
  // A long text loses its middle (usually a path), so the system's reason stays readable.
  const std::string suffix = " - press a key to end.";
  std::string text = error.what();
  const std::size_t room = platform::ScreenCols - suffix.size();
  if (text.size() > room) text = text.substr(0, 20) + "..." + text.substr(text.size() - (room - 23));
  screen.writeAt(MessageRow, 1, text + suffix);
}

}  // namespace

void DeviceErrorTrap::onFault(const platform::IoError& error) {
  const platform::ColourPair colour = screen_.colour();
  const int row = screen_.cursorRow(), col = screen_.cursorCol();
  const bool cursor = screen_.cursorVisible();
  const SavedRow detailRow(screen_, DetailRow);
  const DeviceErrorMessage* message = messageFor(error.condition);
  const bool printerFault = error.condition == IoCondition::PrinterNotResponding;
  const bool diskFault = message && !printerFault && error.condition != IoCondition::PrinterUnusable;
  const bool mayLeave = printerFault || (diskFault && diskFaultsMayBeLeft_);

  screen_.bell();
  screen_.resetScrollWindow();
  if (message) {
    // Cut at column 80, but the way out stays in sight: a long reason is cut, not the hint.
    const std::size_t width = platform::ScreenCols - DetailColumn + 1;
    const std::string_view end = diskFault && mayLeave ? " - Esc ends without writing it" : message->detailEnd;
    std::string report = error.report();
    if (!end.empty() && report.size() + end.size() > width) report = report.substr(0, width - end.size() - 3) + "...";
    const std::string detail = report + std::string(end);
    screen_.setColour(Colour::Normal);
    screen_.clearRows(DetailRow, DetailRow);
    screen_.writeAt(DetailRow, DetailColumn, detail.substr(0, width));
    screen_.setColour(Colour::Bright);
    screen_.writeAt(MessageRow, message->column, message->text);
  } else {
    screen_.setColour(Colour::Bright);
    reportFatal(screen_, error);
  }

  // A disk fault is left only where that is offered: giving up a write during the run
  // would lose what it writes.
  const platform::Key key =
      keyboard_.nextKeyHoldingHotKeys(mayLeave ? std::optional<HotAction>(HotAction::MainMenu) : std::nullopt);
  const bool left = mayLeave && hotKeyAction(key) == HotAction::MainMenu;
  const bool cancelled = error.condition == IoCondition::PrinterUnusable || (printerFault && left);

  screen_.setColour(Colour::Normal);
  screen_.clearRows(MessageRow, MessageRow);
  if (!message) throw FatalDeviceError(error.what());
  detailRow.restore(screen_);
  screen_.setColour(colour);
  screen_.locate(row, col);
  screen_.showCursor(cursor);
  // The job's owner lets go of the port on the way out; the main menu follows.
  if (cancelled) throw HotKeyInterrupt{HotAction::MainMenu};
  if (diskFault && left) throw DiskWriteGivenUp(error.report());
}

}  // namespace markat::app

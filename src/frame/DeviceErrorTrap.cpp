#include "frame/DeviceErrorTrap.h"

#include <algorithm>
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

// A long text loses its middle (usually a path): its beginning says what failed, its end
// is the system's reason.
std::string cutMiddle(const std::string& text, std::size_t room) {
  if (text.size() <= room) return text;
  const std::size_t head = std::min<std::size_t>(20, (room - 3) / 2);
  return text.substr(0, head) + "..." + text.substr(text.size() - (room - head - 3));
}

// What failed and why in room: the reason stays whole while the subject (a destination, a
// path) can give way.
std::string reportIn(const platform::IoError& error, std::size_t room) {
  const std::string report = error.report();
  const std::size_t reasonRoom = error.reason.size() + 2;
  if (report.size() <= room || error.subject.empty() || reasonRoom + 10 > room) return cutMiddle(report, room);
  return cutMiddle(error.subject, room - reasonRoom) + ": " + error.reason;
}

// Nothing at the machine can mend this: say so on row 24, then end without saving.
void reportFatal(platform::Screen& screen, const platform::IoError& error) {
  screen.clearRows(MessageRow, MessageRow);
  const std::string suffix = " - press a key to end.";
  screen.writeAt(MessageRow, 1, cutMiddle(error.what(), platform::ScreenCols - suffix.size()) + suffix);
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
    // Cut at column 80, but the way out stays in sight: a long report loses its middle.
    const std::size_t width = platform::ScreenCols - DetailColumn + 1;
    const std::string end = diskFault && mayLeave ? " - Esc ends without writing it" : message->detailEnd;
    const std::string detail = reportIn(error, width - end.size()) + end;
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

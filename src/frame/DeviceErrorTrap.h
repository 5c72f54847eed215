#pragma once
// The one handler for faults the user can put right at the machine: it reports on row
// 24 (row 23 says what failed and why), waits for a key and has the failed operation
// repeated. A print job can be left instead: Esc at a printer that does not respond,
// any key at a port that cannot be used.
#include <stdexcept>
#include <string>

#include "frame/HotKeys.h"
#include "platform/IoError.h"
#include "platform/Screen.h"

namespace markat::app {

// A fault the user cannot put right from here: the program ends without saving.
struct FatalDeviceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A disk write given up with Esc; what() says which file and why.
struct DiskWriteGivenUp : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DeviceErrorTrap : public platform::FaultHandler {
 public:
  DeviceErrorTrap(platform::Screen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}
  // Returns to have the operation repeated; throws HotKeyInterrupt (MainMenu) to give up
  // the print job, DiskWriteGivenUp for Esc at a disk fault where that is offered,
  // FatalDeviceError for any other condition that no key press can mend.
  void onFault(const platform::IoError& error) override;

  // From here on (the program's end) a disk fault may be left with Esc: nothing after it
  // is written, where a repeat could otherwise only be waited for.
  void offerLeavingDiskFaults() { diskFaultsMayBeLeft_ = true; }

 private:
  platform::Screen& screen_;
  Keyboard& keyboard_;
  bool diskFaultsMayBeLeft_ = false;
};

}  // namespace markat::app

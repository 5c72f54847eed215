#pragma once
// The signals that concern a program owning the terminal. A window resize, a request to
// stop (SIGTSTP) and a request to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are recorded and
// wake a descriptor the console polls, so that the program stops or ends through its own
// path (the terminal given back, its files closed). Should
// the program not take the request in time, or a second one arrive, the terminal is put back
// straight from the handler and the process ends. An uncaught exception restores it as well.
#include <string>

#include <termios.h>

namespace markat::platform {

class TerminalSignals {
 public:
  // Installs the handlers; there is one at a time in a process.
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // How long the program has to act on a request to end before the handler ends it.
  static constexpr unsigned GraceSeconds = 2;

  // Readable whenever a signal has come in; drain() empties it.
  int wakeDescriptor() const;
  void drain();
  // True once for every resize (or batch of resizes) since the last call.
  bool takeResize();
  // True once after a request to stop (SIGTSTP from outside) since the last call.
  bool takeStop();
  // The signal that asked the program to end, or 0.
  int terminationSignal() const;

  // What the handlers write and set to give the terminal back if the program cannot:
  // the terminal modes from before it was taken over and the bytes that leave the
  // full-screen mode. Disarmed once the terminal has been restored in the ordinary way.
  void armEmergencyRestore(const termios& original, const std::string& resetBytes);
  void disarmEmergencyRestore();
};

}  // namespace markat::platform

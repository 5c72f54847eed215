#pragma once
// The console on a real terminal: renders the grid through the terminal's terminfo entry
// and decodes keys.
#include <memory>
#include <optional>

#include "platform/Console.h"

namespace markat::platform {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal; the destructor (and every way out of the program) restores it.
  // Throws std::runtime_error when standard input and output are not a usable terminal.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void render(const Screen& screen) override;
  Key waitKey(const Screen& screen) override;
  std::optional<Key> pollKey() override;

  // The signal (SIGTERM, SIGHUP, ...) that asked the program to end, or 0. Such a request
  // reaches the program as a Break key.
  int terminationSignal() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace markat::platform

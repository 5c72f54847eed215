#pragma once
// The console on a real terminal, through ncursesw: renders the grid and decodes keys.
#include <optional>

#include "platform/Console.h"

namespace markat::platform {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal; the destructor (and every way out of the program) restores it.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void render(const Screen& screen) override;
  Key waitKey(const Screen& screen) override;
  std::optional<Key> pollKey() override;
};

}  // namespace markat::platform

#pragma once
// The in-memory console that keeps every row 23 the terminal was shown, once each in turn:
// what a screen tells there for a few seconds, which no check between keys sees.
#include <string>
#include <vector>

#include "platform/Screen.h"
#include "platform/ScriptedConsole.h"

namespace markat::test {

class Row23Console : public platform::ScriptedConsole {
 public:
  void render(const platform::Screen& screen) override {
    ScriptedConsole::render(screen);
    const std::string row = screen.text(23);
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  }
  std::vector<std::string> shown;
};

}  // namespace markat::test

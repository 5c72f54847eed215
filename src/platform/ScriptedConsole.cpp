#include "platform/ScriptedConsole.h"

#include <string>

namespace markat::platform {

ScriptedConsole& ScriptedConsole::key(Key k) {
  steps_.emplace_back(k);
  return *this;
}

ScriptedConsole& ScriptedConsole::type(std::string_view text) {
  for (char c : text) key(Key::character(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedConsole& ScriptedConsole::check(Check fn) {
  steps_.emplace_back(std::move(fn));
  return *this;
}

void ScriptedConsole::render(const Screen&) { ++renders_; }

Key ScriptedConsole::waitKey(const Screen& screen) {
  while (!steps_.empty()) {
    auto step = std::move(steps_.front());
    steps_.pop_front();
    if (auto* fn = std::get_if<Check>(&step)) {
      (*fn)(screen);
      continue;
    }
    ++keysRead_;
    return std::get<Key>(step);
  }
  throw ScriptExhausted("the program waited for key " + std::to_string(keysRead_ + 1) +
                        " after the script ended; screen:\n" + screen.dump());
}

}  // namespace markat::platform

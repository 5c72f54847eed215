/*
 * Plays a script of keys and checks from one queue, consumed from the front by both waitKey() and
 * pollKey(). The adding methods return the console so that calls can be chained.
 */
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

ScriptedConsole& ScriptedConsole::keyWhileWorking(Key k) {
  steps_.emplace_back(KeyWhileWorking{k});
  return *this;
}

std::optional<Key> ScriptedConsole::pollKey() {
  if (steps_.empty()) return std::nullopt;
  // Only the front step is looked at: a plain key or a check before a key pressed while working
  // holds it back until a wait has consumed them.
  auto* pressed = std::get_if<KeyWhileWorking>(&steps_.front());
  if (pressed == nullptr) return std::nullopt;
  Key key = pressed->key;
  steps_.pop_front();
  ++keysPolled_;
  return key;
}

ScriptedConsole& ScriptedConsole::check(Check fn) {
  steps_.emplace_back(std::move(fn));
  return *this;
}

void ScriptedConsole::render(const Screen&) { ++renders_; }

Key ScriptedConsole::waitKey(const Screen& screen) {
  while (!steps_.empty()) {
    // The step leaves the queue before it runs, so a check sees only the steps after it.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    if (auto* fn = std::get_if<Check>(&step)) {
      (*fn)(screen);
      continue;
    }
    ++keysRead_;
    if (auto* pressed = std::get_if<KeyWhileWorking>(&step)) return pressed->key;
    return std::get<Key>(step);
  }
  // keysRead_ counts keys already returned by waits, so after 3 the message speaks of key 4.
  throw ScriptExhausted("the program waited for key " + std::to_string(keysRead_ + 1) +
                        " after the script ended; screen:\n" + screen.dump());
}

}  // namespace markat::platform

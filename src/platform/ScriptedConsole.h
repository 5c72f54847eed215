#pragma once
// The in-memory console for tests: a script of key presses, and checks that run when the
// program has consumed every key before them.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "platform/Console.h"

namespace markat::platform {

// Thrown when the program waits for a key after the script has ended: a test failure,
// never a hang.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptedConsole : public Console {
 public:
  using Check = std::function<void(const Screen&)>;

  ScriptedConsole& key(Key k);
  ScriptedConsole& key(char c) { return key(Key::character(static_cast<std::uint8_t>(c))); }
  // Each byte of the (code page 437) text as a key press.
  ScriptedConsole& type(std::string_view text);
  // The text followed by Enter.
  ScriptedConsole& line(std::string_view text) { type(text); return key(Key::character(13)); }
  ScriptedConsole& extended(std::uint8_t scan) { return key(Key::extended(scan)); }
  // A key pressed while the program works: the next poll (a boundary between two steps)
  // takes it, or the next wait if that comes first. Keys scripted otherwise reach waits only.
  ScriptedConsole& keyWhileWorking(Key k);
  // Runs when the program next waits for a key after the keys scripted so far.
  ScriptedConsole& check(Check fn);

  void render(const Screen& screen) override;
  Key waitKey(const Screen& screen) override;
  std::optional<Key> pollKey() override;

  bool finished() const { return steps_.empty(); }
  int keysRead() const { return keysRead_; }
  int keysPolled() const { return keysPolled_; }
  int renders() const { return renders_; }

 private:
  struct KeyWhileWorking {
    Key key;
  };
  std::deque<std::variant<Key, Check, KeyWhileWorking>> steps_;
  int keysRead_ = 0;
  int keysPolled_ = 0;
  int renders_ = 0;
};

}  // namespace markat::platform

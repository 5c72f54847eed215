#pragma once
// The program-wide hot keys and the keyboard that holds them back until a boundary.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/Help.h"
#include "model/exchange/Transliterator.h"
#include "platform/Console.h"
#include "platform/Key.h"
#include "platform/Screen.h"

namespace markat::app {

enum class HotAction { PreviousPage, NextPage, MainMenu, PrintByNumber };

// Thrown at the boundary where a hot key acts; the main loop catches it. Not derived
// from std::exception, so that no handler for ordinary errors swallows it.
struct HotKeyInterrupt {
  HotAction action;
};

// Thrown when Ctrl+C (the terminal's Ctrl+Break) is pressed: the program ends at once.
struct BreakInterrupt {};

// The keyboard flag byte of a key press, as the bindings compare it: 0x80 extended key,
// 0x08 Alt, 0x04 Ctrl, 0x01 Shift. Terminals report no lock states (Caps Lock 0x40,
// Num Lock 0x20), so those bits are never set.
std::uint8_t shiftState(const platform::Key& key);

// The action a key press is bound to, if any.
std::optional<HotAction> hotKeyAction(const platform::Key& key);

class Keyboard {
 public:
  Keyboard(platform::Console& console, platform::Screen& screen) : console_(console), screen_(screen) {}

  // Waits for an ordinary key. Hot keys pressed meanwhile are held; once the key arrives
  // the first one acts and the key is dropped.
  platform::Key nextKey();
  // One character as menus and letter prompts read it: keys without a character of their
  // own (and characters code page 437 lacks) are ignored, the wait goes on.
  std::uint8_t nextChar();
  // A line typed at the cursor, hot keys held until Enter; Up in the empty line brings
  // back `recalled`.
  std::string readLine(int maxLength = 255, std::string_view recalled = {});
  // Waits only for a hot key, which acts at once.
  [[noreturn]] void waitForHotKey();
  // The device error trap's wait: hot keys are recorded but not acted on; one bound to
  // `passed` is returned like any other key.
  platform::Key nextKeyHoldingHotKeys(std::optional<HotAction> passed = std::nullopt);
  // A boundary between two steps of the program: input that arrived meanwhile is taken
  // in, and a pending hot key acts.
  void checkpoint();
  // Shows the screen and waits up to ms for any key, which is taken and dropped.
  void pauseFor(int ms);

  // Brings the console up to date with the screen.
  void show() { console_.render(screen_); }
  // Empties the keyboard: type-ahead and keys waiting at the console.
  void discardInput();

  bool pending(HotAction action) const { return pending_[static_cast<int>(action)]; }

  // The page F1 shows: the screen in front sets it (HelpTopic) and the previous one is
  // returned.
  const HelpPage* setHelp(const HelpPage* page) {
    const HelpPage* previous = help_;
    help_ = page;
    return previous;
  }
  // The commands of the command line, as the help names them.
  void setCommandNames(std::string names) { commandNames_ = std::move(names); }

 private:
  // The next key from the type-ahead or the console. F1 shows the help at once, in any
  // wait, and the screen comes back as it was once a key closes it.
  platform::Key take();
  void showHelp();
  void actOnPending();

  // A typed character code page 437 lacks; the transliteration loads on first use.
  std::string transliterate(char32_t ch);

  platform::Console& console_;
  platform::Screen& screen_;
  std::unique_ptr<exchange::Transliterator> transliterator_;
  std::array<bool, 4> pending_{};
  std::optional<platform::Key> typeAhead_;
  const HelpPage* help_ = nullptr;
  std::string commandNames_;
};

// The help page of a screen for as long as the screen runs, however it ends.
class HelpTopic {
 public:
  HelpTopic(Keyboard& keyboard, const HelpPage& page) : keyboard_(keyboard), previous_(keyboard.setHelp(&page)) {}
  ~HelpTopic() { keyboard_.setHelp(previous_); }
  HelpTopic(const HelpTopic&) = delete;
  HelpTopic& operator=(const HelpTopic&) = delete;

 private:
  Keyboard& keyboard_;
  const HelpPage* previous_;
};

}  // namespace markat::app

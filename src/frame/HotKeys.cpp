#include "frame/HotKeys.h"

#include <time.h>

#include "model/exchange/Cp437Transliterator.h"
#include "platform/LineEditor.h"

namespace markat::app {
namespace {

using platform::Key;
namespace Scan = platform::Scan;

constexpr std::uint8_t Extended = 0x80, Alt = 0x08, Ctrl = 0x04, Shift = 0x01;

struct HotKeyBinding {
  std::optional<std::uint8_t> shiftState;  // none: matched on the key alone
  std::uint8_t scan;
  HotAction action;
};

// The bindings with a lock state (Caps Lock or Num Lock on) are left out: a terminal
// reports no lock, so they could never match. The others need the exact shift state.
constexpr HotKeyBinding kHotKeys[] = {
    {Extended, Scan::PgUp, HotAction::PreviousPage},
    {Extended, Scan::PgDn, HotAction::NextPage},
    {0x00, Scan::Esc, HotAction::MainMenu},
    {std::nullopt, Scan::F4, HotAction::PrintByNumber},
};

// Shown before any screen has set its page.
const HelpPage kProgramHelp{"MARKAT", "Keeps address lists and prints envelopes.", {}};

}  // namespace

std::uint8_t shiftState(const Key& key) {
  std::uint8_t state = 0;
  if (key.ch == 0 && (key.scan == Scan::PgUp || key.scan == Scan::PgDn)) state |= Extended;
  if (key.shift) state |= Shift;
  if (key.ctrl) state |= Ctrl;
  if (key.alt) state |= Alt;
  return state;
}

std::optional<HotAction> hotKeyAction(const Key& key) {
  if (key.unmappable || key.isBreak) return std::nullopt;
  bool esc = key.ch == platform::Char::Esc;
  if (key.ch != 0 && !esc) return std::nullopt;
  for (const HotKeyBinding& b : kHotKeys) {
    if (key.scan != b.scan) continue;
    if (!b.shiftState || *b.shiftState == shiftState(key)) return b.action;
  }
  return std::nullopt;
}

Key Keyboard::take() {
  for (;;) {
    Key key;
    if (typeAhead_) {
      key = *typeAhead_;
      typeAhead_.reset();
    } else {
      console_.render(screen_);
      key = console_.waitKey(screen_);
    }
    if (key.isBreak) throw BreakInterrupt{};
    if (!key.isExtended(Scan::F1)) return key;
    showHelp();
  }
}

void Keyboard::showHelp() {
  const platform::ScreenContents shown = screen_.contents();
  drawHelp(screen_, help_ ? *help_ : kProgramHelp, commandNames_);
  screen_.showCursor(false);
  console_.render(screen_);
  // The key that closes the help is only that: not typed, not a hot key.
  if (console_.waitKey(screen_).isBreak) throw BreakInterrupt{};
  screen_.restore(shown);
}

Key Keyboard::nextKeyHoldingHotKeys(std::optional<HotAction> passed) {
  for (;;) {
    Key key = take();
    if (auto action = hotKeyAction(key); action && action != passed) {
      pending_[static_cast<int>(*action)] = true;
      continue;
    }
    return key;
  }
}

Key Keyboard::nextKey() {
  Key key = nextKeyHoldingHotKeys();
  actOnPending();
  return key;
}

std::uint8_t Keyboard::nextChar() {
  for (;;) {
    Key key = nextKey();
    // A key without a character of its own (a cursor or function key, an Alt combination)
    // must not pass for a letter: it is ignored.
    if (key.unmappable || key.ch == 0) continue;
    return key.ch;
  }
}

std::string Keyboard::readLine(int maxLength, std::string_view recalled) {
  std::string line = platform::editLine(
      screen_, [this] { return nextKeyHoldingHotKeys(); }, maxLength, [this](char32_t ch) { return transliterate(ch); },
      recalled);
  actOnPending();
  return line;
}

std::string Keyboard::transliterate(char32_t ch) {
  if (!transliterator_) transliterator_ = exchange::makeTransliterator();
  std::string spelled = transliterator_->characterToCp437(ch);
  // "?" stands for a character that has no Latin form, or for a module that did not load.
  return spelled == "?" ? std::string() : spelled;
}

void Keyboard::waitForHotKey() {
  for (;;) {
    actOnPending();
    Key key = take();
    if (auto action = hotKeyAction(key)) pending_[static_cast<int>(*action)] = true;
  }
}

void Keyboard::checkpoint() {
  console_.render(screen_);
  while (!typeAhead_) {
    auto key = console_.pollKey();
    if (!key) break;
    if (key->isBreak) throw BreakInterrupt{};
    if (auto action = hotKeyAction(*key))
      pending_[static_cast<int>(*action)] = true;
    else
      typeAhead_ = key;
  }
  actOnPending();
}

void Keyboard::pauseFor(int ms) {
  console_.render(screen_);
  constexpr int StepMs = 50;
  for (int waited = 0; waited < ms && !typeAhead_; waited += StepMs) {
    if (auto key = console_.pollKey()) {
      if (key->isBreak) throw BreakInterrupt{};
      return;
    }
    const timespec step{0, StepMs * 1000000L};
    ::nanosleep(&step, nullptr);
  }
  typeAhead_.reset();
}

void Keyboard::discardInput() {
  typeAhead_.reset();
  while (console_.pollKey()) {
  }
}

void Keyboard::actOnPending() {
  for (int i = 0; i < static_cast<int>(pending_.size()); ++i) {
    if (pending_[i]) {
      pending_[i] = false;
      throw HotKeyInterrupt{static_cast<HotAction>(i)};
    }
  }
}

}  // namespace markat::app

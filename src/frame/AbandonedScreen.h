#pragma once
// What a screen puts back when a hot key abandons it in a wait: the run state it changed
// for its own sake only (lines typed into a record not yet written, a refused margin).
#include <utility>

#include "frame/HotKeys.h"

namespace markat::app {

// Runs `steps`; when a hot key unwinds them, `undo` runs and the unwinding goes on to
// the main loop. Other exceptions pass untouched.
template <typename Steps, typename Undo>
decltype(auto) undoingIfAbandoned(Steps&& steps, Undo&& undo) {
  try {
    return std::forward<Steps>(steps)();
  } catch (const HotKeyInterrupt&) {
    std::forward<Undo>(undo)();
    throw;
  }
}

}  // namespace markat::app

#pragma once
// A console back end: shows a Screen and delivers key presses.
#include <optional>

#include "platform/Key.h"
#include "platform/Screen.h"

namespace markat::platform {

class Console {
 public:
  virtual ~Console() = default;
  // Brings the visible screen up to date with the grid (and plays its pending sounds).
  virtual void render(const Screen& screen) = 0;
  // Waits for the next key press.
  virtual Key waitKey(const Screen& screen) = 0;
  // A key press that is already waiting, if any; never blocks.
  virtual std::optional<Key> pollKey() = 0;
};

}  // namespace markat::platform

// The settings loader on arbitrary bytes: it never fails, and what it loads is written
// back as a file that loads to the same settings.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace markat::app;
  Settings loaded = parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string file = settingsFileBytes(loaded);
  Settings again = parseSettings(file);
  // Values hold no line ends, so the eight lines come back as written (the name upper-cased).
  if (settingsFileBytes(again) != file) std::abort();
  formatMargin(marginValue(loaded.leftMargin));
  formatMargin(marginValue(loaded.topMargin));
  return 0;
}

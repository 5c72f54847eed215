/*
 * Strips universal exits and PJL lines off the front, in whatever order and number they come,
 * until something else is left, which must be the reset.
 */
#include "model/render/JobStart.h"

namespace markat::render {
namespace {

constexpr std::string_view kUniversalExit = "\x1b%-12345X";
constexpr std::string_view kPjlLine = "@PJL";
constexpr std::string_view kReset = "\x1b" "E";

}  // namespace

bool beginsAsPclJob(std::string_view bytes) {
  for (;;) {
    if (bytes.starts_with(kUniversalExit)) {
      bytes.remove_prefix(kUniversalExit.size());
    } else if (bytes.starts_with(kPjlLine)) {
      const std::size_t end = bytes.find('\n');
      // An unended PJL line leaves no room for a reset after it.
      if (end == std::string_view::npos) return false;
      bytes.remove_prefix(end + 1);
    } else {
      return bytes.starts_with(kReset);
    }
  }
}

}  // namespace markat::render

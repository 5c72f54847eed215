/*
 * Folds a copy of the text byte by byte with the header's single-character overloads, so its
 * length never changes.
 */
#include "model/text/AsciiCase.h"

namespace markat::app {

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperAscii(c);
  return out;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

}  // namespace markat::app

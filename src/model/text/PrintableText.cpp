/*
 * Replaces control bytes before text reaches a terminal or printer; printableLines splits at line
 * feeds first, since printableText would turn them into '?'.
 */
#include "model/text/PrintableText.h"

#include <algorithm>

namespace markat::app {

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    // The pair is one character, so C2 85 gives one '?', not two.
    if (c1) ++i;
    out += byte < 0x20 || byte == 0x7F || c1 ? '?' : text[i];
  }
  return out;
}

std::string printableLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    out += printableText(text.substr(from, end - from));
    if (end < text.size()) out += '\n';
    // With no line feed left, end is the size and this steps past it, ending the loop.
    from = end + 1;
  }
  return out;
}

std::string printerSafeText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte > 0 && byte < 0x20) || byte == 0x7F) c = ' ';
  }
  return out;
}

}  // namespace markat::app

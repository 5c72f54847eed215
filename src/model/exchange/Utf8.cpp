/*
 * Decodes by lead byte, continuation bytes and a least value for each length, and validates text
 * by running the same decoder over its non-ASCII parts.
 */
#include "model/exchange/Utf8.h"

namespace markat::exchange {

// The caller makes sure that at is inside text; at least one byte is always consumed, so loops
// over it end.
char32_t nextUtf8(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  int extra;
  char32_t ch;
  char32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, ch = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, ch = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, ch = lead & 0x07, least = 0x10000;
  } else {
    return ReplacementCharacter;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed and starts the next character.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return ReplacementCharacter;
    ch = (ch << 6) | (byte(at++) & 0x3F);
  }
  // E0 80 80 gives 0, below 0x800, so it is overlong; F4 90 80 80 gives 0x110000, past the last
  // code point.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return ReplacementCharacter;
  return ch;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    // A literal U+FFFD in the text is valid too, so compare the bytes consumed.
    std::size_t start = at;
    if (nextUtf8(text, at) == ReplacementCharacter && text.substr(start, at - start) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

}  // namespace markat::exchange

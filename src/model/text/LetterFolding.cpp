#include "model/text/LetterFolding.h"

#include "model/text/AsciiCase.h"

namespace markat::app {
namespace {

// The folded form of code page 437's letters from 0x80 to 0xA5 ("" for the signs among
// them, which stay as they are).
constexpr const char* kAccentedLetters[] = {
    "C",  "U",  "E", "A", "A", "A", "A", "C", "E", "E", "E", "I", "I", "I", "A", "A",  // 80-8F
    "E",  "AE", "AE", "O", "O", "O", "U", "U", "Y", "O", "U", "",  "",  "",  "",  "",  // 90-9F
    "A",  "I",  "O", "U", "N", "N",                                                    // A0-A5
};
constexpr unsigned char kFirstAccented = 0x80, kSharpS = 0xE1;

}  // namespace

std::string foldedLetters(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t index = byte - kFirstAccented;
    if (byte >= kFirstAccented && index < std::size(kAccentedLetters) && *kAccentedLetters[index])
      out += kAccentedLetters[index];
    else if (byte == kSharpS)
      out += "SS";
    else
      out += upperAscii(c);
  }
  return out;
}

}  // namespace markat::app

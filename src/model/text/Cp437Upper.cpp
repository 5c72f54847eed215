#include "model/text/Cp437Upper.h"

#include "model/text/AsciiCase.h"

namespace markat::app {
namespace {

// The capital of each small letter of code page 437 from 0x80 up, 0 for a byte that is
// no small letter.
constexpr char kCapitals[128] = {
    0,    '\x9A', '\x90', 'A', '\x8E', 'A', '\x8F', '\x80', 'E', 'E', 'E', 'I', 'I', 'I', 0, 0,
    0,    '\x92', 0,      'O', '\x99', 'O', 'U',    'U',    'Y', 0,   0,   0,   0,   0,   0, 0,
    'A',  'I',    'O',    'U', '\xA5', 0,   0,      0,      0,   0,   0,   0,   0,   0,   0, 0,
};

}  // namespace

std::string upperCp437(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == 0xE1) {  // ß
      out += "SS";
    } else if (byte >= 0x80 && kCapitals[byte - 0x80]) {
      out += kCapitals[byte - 0x80];
    } else {
      out += upperAscii(c);
    }
  }
  return out;
}

}  // namespace markat::app

#pragma once
// Upper-casing as DOS did it: only the letters a to z fold; every other byte, code page
// 437 letters among them, stays as it is.
#include <string>
#include <string_view>

namespace markat::app {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperAscii(std::string_view text);

}  // namespace markat::app

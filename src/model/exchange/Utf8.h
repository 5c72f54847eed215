#pragma once
// Decoding UTF-8 one character at a time, strictly: a malformed sequence is one U+FFFD.
#include <string>
#include <string_view>

namespace markat::exchange {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The character at text[at], advancing at past it.
char32_t nextUtf8(std::string_view text, std::size_t& at);

bool isValidUtf8(std::string_view text);

}  // namespace markat::exchange

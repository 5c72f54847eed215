#pragma once
// Code page 437: the single-byte character set of screen cells, records and printouts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace markat::platform {

// The box, shade and block characters the screens draw with.
namespace glyph {
inline constexpr char DoubleTopLeft = '\xC9';
inline constexpr char DoubleTopRight = '\xBB';
inline constexpr char DoubleBottomLeft = '\xC8';
inline constexpr char DoubleBottomRight = '\xBC';
inline constexpr char DoubleHorizontal = '\xCD';
inline constexpr char DoubleVertical = '\xBA';
inline constexpr char LightShade = '\xB0';
inline constexpr char MediumShade = '\xB1';
inline constexpr char DarkShade = '\xB2';
inline constexpr char FullBlock = '\xDB';
}  // namespace glyph

// The glyph a cell byte shows (0x00-0x1F and 0x7F as their PC graphic glyphs; 0 as blank).
char32_t cp437ToUnicode(std::uint8_t byte);

// The byte for a Unicode character, if code page 437 has one. ASCII maps to itself.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// UTF-8 text (such as a source literal with box characters) as code page 437 bytes.
// Characters without a code page 437 form become '?'.
std::string toCp437(std::string_view utf8);

// Code page 437 bytes as UTF-8, for dumps and messages.
std::string toUtf8(std::string_view cp437);

// Appends the UTF-8 encoding of ch.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace markat::platform

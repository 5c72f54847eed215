#pragma once
// Blanks around text: spaces and tabs in the files read, spaces alone in record lines
// (which are padded with spaces to their width).
#include <string_view>

namespace markat::app {

inline constexpr std::string_view kSpaceAndTab = " \t";

// text without the leading and trailing bytes that are among blanks; empty when it is
// all blanks.
constexpr std::string_view trimmedOf(std::string_view text, std::string_view blanks) {
  std::size_t start = text.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// text without leading and trailing spaces and tabs.
constexpr std::string_view trimmedBlanks(std::string_view text) { return trimmedOf(text, kSpaceAndTab); }

// text without leading and trailing spaces.
constexpr std::string_view trimmedSpaces(std::string_view text) { return trimmedOf(text, " "); }

// text without the spaces at its end: a record line without its padding.
constexpr std::string_view withoutTrailingSpaces(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace markat::app

#pragma once
// A table case as test names show it: the parts joined by '_', every character other
// than a letter or digit as '_' ("empty" for nothing at all), so that no test runner trips over ';', blanks or quotes.
#include <initializer_list>
#include <string>
#include <string_view>

namespace markat::test {

inline std::string caseLabel(std::initializer_list<std::string_view> parts) {
  std::string label;
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) label += '_';
    first = false;
    for (char c : part) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      label += plain ? c : '_';
    }
  }
  return label.empty() ? "empty" : label;
}

}  // namespace markat::test

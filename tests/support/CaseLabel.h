#pragma once
// Table cases as test names show them. Test names may hold only letters, digits and '_',
// so that no test runner trips over ';', blanks, quotes or control bytes.
//   caseLabel({"left", "0.4"})   "left_0_4": the parts joined by '_', every other
//                                 character as '_' ("empty" for nothing at all)
//   spelled("\x1b" "E")          "Esc_E": every byte that is not a letter or digit
//   spelled("a]b")               "a_RBracket_b"  spelled out as a word, a blank as '_'
//   spelled("\x81")              "x81"
//   spelled("")                  "empty"
// Both give the same name on every run.
#include <initializer_list>
#include <string>
#include <string_view>

namespace markat::test {

inline bool isLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

inline std::string caseLabel(std::initializer_list<std::string_view> parts) {
  std::string label;
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) label += '_';
    first = false;
    for (char c : part) label += isLabelChar(c) ? c : '_';
  }
  return label.empty() ? "empty" : label;
}

// The word for a byte that is neither a letter nor a digit nor a blank.
inline std::string byteWord(unsigned char b) {
  switch (b) {
    case 0x00: return "NUL";
    case 0x08: return "BS";
    case 0x09: return "Tab";
    case 0x0A: return "LF";
    case 0x0C: return "FF";
    case 0x0D: return "CR";
    case 0x1B: return "Esc";
    case '!': return "Bang";
    case '"': return "Quote";
    case '#': return "Hash";
    case '$': return "Dollar";
    case '%': return "Percent";
    case '&': return "Amp";
    case '\'': return "Apostrophe";
    case '(': return "LParen";
    case ')': return "RParen";
    case '*': return "Star";
    case '+': return "Plus";
    case ',': return "Comma";
    case '-': return "Dash";
    case '.': return "Dot";
    case '/': return "Slash";
    case ':': return "Colon";
    case ';': return "Semicolon";
    case '<': return "Less";
    case '=': return "Equals";
    case '>': return "Greater";
    case '?': return "Question";
    case '@': return "At";
    case '[': return "LBracket";
    case '\\': return "Backslash";
    case ']': return "RBracket";
    case '^': return "Caret";
    case '_': return "Underscore";
    case '`': return "Backtick";
    case '{': return "LBrace";
    case '|': return "Bar";
    case '}': return "RBrace";
    case '~': return "Tilde";
    default: break;
  }
  static constexpr char hex[] = "0123456789ABCDEF";
  return std::string{'x', hex[b >> 4], hex[b & 15]};
}

// Text as a name: letters and digits as they are, a blank as '_', every other
// byte as its word, set off by '_' from letters, digits and other words.
inline std::string spelled(std::string_view text) {
  std::string label;
  bool afterWord = false;
  for (char c : text) {
    if (isLabelChar(c)) {
      if (afterWord) label += '_';
      label += c;
      afterWord = false;
    } else if (c == ' ') {
      label += '_';
      afterWord = false;
    } else {
      if (!label.empty() && label.back() != '_') label += '_';
      label += byteWord(static_cast<unsigned char>(c));
      afterWord = true;
    }
  }
  return label.empty() ? "empty" : label;
}

}  // namespace markat::test

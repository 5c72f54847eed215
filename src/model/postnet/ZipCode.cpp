#include "model/postnet/ZipCode.h"

#include <algorithm>

namespace markat::postnet {

namespace {

// The run of digits that ends the line, read over blanks and punctuation and stopped by
// the first letter, in reading order.
std::string trailingDigits(std::string_view line) {
  std::string collected;  // last digit first
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    auto code = static_cast<unsigned char>(*it);
    if (code >= '0' && code <= '9')
      collected += static_cast<char>(code);
    else if (code > '9')
      break;  // a letter, ':' or ';', or any code from 128 up ends the ZIP code
  }
  std::reverse(collected.begin(), collected.end());
  return collected;
}

// The last line that holds more than blanks decides.
std::string_view lastNonBlankLine(std::span<const std::string> lines) {
  std::string_view last;
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos) last = line;
  return last;
}

}  // namespace

std::string scanLineForZip(std::string_view line) {
  std::string digits = trailingDigits(line);
  return digits.size() == 5 || digits.size() == 9 ? digits : std::string();
}

std::string findAddressZip(std::span<const std::string> lines) { return scanLineForZip(lastNonBlankLine(lines)); }

std::string findAddressRouting(std::span<const std::string> lines) {
  std::string digits = trailingDigits(lastNonBlankLine(lines));
  return digits.size() == 5 || digits.size() == 9 || digits.size() == 11 ? digits : std::string();
}

char computeCheckDigit(std::string_view zipDigits) {
  int sum = 0;
  for (char digit : zipDigits) sum += digit - '0';
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace markat::postnet

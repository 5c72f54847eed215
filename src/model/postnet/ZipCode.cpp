#include "model/postnet/ZipCode.h"

#include <algorithm>

namespace markat::postnet {

std::string scanLineForZip(std::string_view line) {
  std::string collected;  // last digit first
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    auto code = static_cast<unsigned char>(*it);
    if (code >= '0' && code <= '9')
      collected += static_cast<char>(code);
    else if (code > '9')
      break;  // a letter, ':' or ';', or any code from 128 up ends the ZIP code
  }
  if (collected.size() != 5 && collected.size() != 9) return {};
  std::reverse(collected.begin(), collected.end());
  return collected;
}

std::string findAddressZip(std::span<const std::string> lines) {
  std::string zipDigits;
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos) zipDigits = scanLineForZip(line);
  return zipDigits;
}

char computeCheckDigit(std::string_view zipDigits) {
  int sum = 0;
  for (char digit : zipDigits) sum += digit - '0';
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace markat::postnet

// Numbers in printer commands for arbitrary doubles: a blank or "-", then at most 16
// significant digits without trailing zeros or a lone point, and within the margins'
// range the text reads back as the value rounded to 16 significant digits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "model/print/PclNumber.h"

namespace {

using markat::print::formatPclNumber;

// Positions of the address block in decipoints: a quarter inch left of the edge to 7.25".
constexpr double LowestMargin = -180;
constexpr double HighestMargin = 5220;

void require(bool holds) {
  if (!holds) std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one point: no trailing zeros after it, no point at the end.
void checkDecimal(std::string_view number) {
  require(!number.empty());
  const std::size_t point = number.find('.');
  int significant = 0;
  bool leading = true;
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (i == point) continue;
    require(isDigit(number[i]));
    if (number[i] != '0') leading = false;
    if (!leading) ++significant;
  }
  if (point != std::string_view::npos) {
    require(number.find('.', point + 1) == std::string_view::npos);
    require(point + 1 < number.size());
    require(number.back() != '0');
  }
  // Trailing zeros of a whole number are places, not digits of the value.
  std::size_t end = number.size();
  if (point == std::string_view::npos)
    while (end > 1 && number[end - 1] == '0') --end, --significant;
  require(significant <= 16);
}

void checkText(double value, const std::string& text) {
  require(text.size() >= 2);
  require(text[0] == ' ' || text[0] == '-');
  if (!std::isfinite(value) || value == 0) {
    require(text == " 0");
    return;
  }
  require((text[0] == '-') == (value < 0));
  const std::string_view body = std::string_view(text).substr(1);
  const std::size_t e = body.find('E');
  if (e == std::string_view::npos) {
    checkDecimal(body);
  } else {
    // 1.5E+16: one digit before the point, a signed exponent of two digits or more.
    const std::string_view mantissa = body.substr(0, e), exponent = body.substr(e + 1);
    checkDecimal(mantissa);
    require(isDigit(mantissa[0]) && mantissa[0] != '0' && (mantissa.size() == 1 || mantissa[1] == '.'));
    require(exponent.size() >= 3 && (exponent[0] == '+' || exponent[0] == '-'));
    for (char c : exponent.substr(1)) require(isDigit(c));
  }
}

double roundedTo16Digits(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15e", value);
  return std::strtod(buffer, nullptr);
}

void check(double value) {
  const std::string text = formatPclNumber(value);
  checkText(value, text);
  if (std::isfinite(value) && value >= LowestMargin && value <= HighestMargin) {
    char* end = nullptr;
    const double back = std::strtod(text.c_str(), &end);
    require(*end == '\0');
    require(back == roundedTo16Digits(value));
    // Within the range a value is written out in plain decimal digits.
    if (std::fabs(value) >= 1e-16) require(text.find('E') == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    double raw;
    std::uint64_t bits;
    std::memcpy(&raw, data + at, 8);
    std::memcpy(&bits, data + at, 8);
    check(raw);
    // The same bits as a point in the margins' range, and as a margin typed in hundredths
    // of an inch (-0.25 to 7.25) and turned into decipoints, as the envelope does.
    check(LowestMargin + (HighestMargin - LowestMargin) * (static_cast<double>(bits >> 11) / 9007199254740992.0));
    check(static_cast<double>(static_cast<int>(bits % 751) - 25) / 100.0 * 720.0);
  }
  return 0;
}

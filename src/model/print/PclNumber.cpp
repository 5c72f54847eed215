/*
 * Rounds a number to decimal digits and an exponent first, then lets that exponent pick plain or
 * exponent notation. The sign is set aside beforehand and put in front at the end, so the helpers
 * see only positive, finite magnitudes.
 */
#include "model/print/PclNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace markat::print {
namespace {

constexpr int SignificantDigits = 16;

struct DecimalDigits {
  std::string digits;  // without trailing zeros, at least one digit
  int exponent;        // of the first digit: value = 0.d1d2... * 10^(exponent + 1)
};

DecimalDigits roundToSignificant(double magnitude) {
  char buffer[64];
  // The digit before the point counts too, so 15 decimals make 16 significant digits.
  std::snprintf(buffer, sizeof buffer, "%.*e", SignificantDigits - 1, magnitude);
  std::string text = buffer;  // d.ddddddddddddddde+XX
  std::size_t e = text.find('e');
  // Drops the point at index 1: 0.75 prints as 7.500000000000000e-01 and ends up as digits "75",
  // exponent -1.
  DecimalDigits out{text.substr(0, 1) + text.substr(2, e - 2), std::atoi(text.c_str() + e + 1)};
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

std::string plainDecimal(const DecimalDigits& d) {
  const int size = static_cast<int>(d.digits.size());
  // 0.05 has digits "5" and exponent -2, so one zero follows the point: ".05".
  if (d.exponent < 0) return "." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  // 1200 has digits "12" and exponent 3, so the two stripped zeros are put back.
  if (size <= d.exponent + 1) return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - size), '0');
  return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
         d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

std::string exponentForm(const DecimalDigits& d) {
  std::string mantissa = d.digits.substr(0, 1);
  if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%+03d", d.exponent);
  return mantissa + exponent;
}

}  // namespace

std::string formatPclNumber(double value) {
  // Only a hand-edited margin can lead here; the printer gets a number all the same.
  if (!std::isfinite(value)) return " 0";
  const std::string sign = value < 0 ? "-" : " ";
  if (value == 0) return " 0";
  DecimalDigits d = roundToSignificant(std::fabs(value));
  if (d.exponent >= SignificantDigits || d.exponent < -SignificantDigits) return sign + exponentForm(d);
  return sign + plainDecimal(d);
}

}  // namespace markat::print

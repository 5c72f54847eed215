/*
 * Puts the table bars of the digits and their check digit between two frame bars: five digits give
 * 1 + 6 * 5 + 1 = 32 bars.
 */
#include "model/postnet/BarSequence.h"

#include "model/postnet/ZipCode.h"

namespace markat::postnet {

BarSequence encodeZipDigits(std::string_view zipDigits) {
  const std::string withCheckDigit = std::string(zipDigits) + computeCheckDigit(zipDigits);
  BarSequence bars{Bar::Tall};
  for (char digit : withCheckDigit)
    for (char bar : DigitBarTable.at(static_cast<std::size_t>(digit - '0')))
      bars.push_back(bar == 'T' ? Bar::Tall : Bar::Short);
  bars.push_back(Bar::Tall);
  return bars;
}

}  // namespace markat::postnet

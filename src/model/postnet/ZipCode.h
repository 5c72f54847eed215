#pragma once
// Finding the ZIP code at the end of an address, and its POSTNET check digit.
#include <span>
#include <string>
#include <string_view>

namespace markat::postnet {

// The ZIP digits of one line: the 5 or 9 digits that end it, read over blanks and
// punctuation and stopped by the first letter; empty for any other count.
std::string scanLineForZip(std::string_view line);

// The ZIP digits of an address: what its last non-blank line yields.
std::string findAddressZip(std::span<const std::string> lines);

// The routing code of an Intelligent Mail barcode, read as the ZIP digits are, where
// an 11-digit run (ZIP+4 and the delivery point) is taken too.
std::string findAddressRouting(std::span<const std::string> lines);

// '0' to '9': the digit that brings the digit sum up to a multiple of ten.
char computeCheckDigit(std::string_view zipDigits);

}  // namespace markat::postnet

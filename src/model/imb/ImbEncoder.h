#pragma once
// The Intelligent Mail barcode of a tracking code and a routing code: 65 bars of four
// kinds, read left to right.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace markat::imb {

// A full bar reaches above and below the tracker, an ascender above only, a descender
// below only; a tracker is the middle part alone.
enum class ImbBar { Full, Ascender, Descender, Tracker };

constexpr int BarsPerCode = 65;
using ImbBars = std::array<ImbBar, BarsPerCode>;

// The tracking code is 20 digits: barcode ID (2, the second 0 to 4), service type ID (3),
// Mailer ID and serial number (15 together). The routing code is empty or a ZIP of 5, 9
// or 11 digits.
std::optional<std::string> codeProblem(std::string_view tracking, std::string_view routing);

// The 102 bits both codes make together (routing first, weighted by its length).
unsigned __int128 binaryData(std::string_view tracking, std::string_view routing);

// The 11-bit CRC over the 102 bits, most significant first.
std::uint16_t frameCheckSequence(unsigned __int128 data);

// The bars of a valid code (codeProblem gives none).
ImbBars encodeImb(std::string_view tracking, std::string_view routing);

// The bars as the letters F, A, D and T.
std::string barLetters(const ImbBars& bars);

}  // namespace markat::imb

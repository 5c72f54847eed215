#pragma once
// The POSTNET bars of a ZIP code: a tall frame bar, five bars per digit (check digit
// included), a tall frame bar.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace markat::postnet {

enum class Bar { Short, Tall };

using BarSequence = std::vector<Bar>;

// The five bars of each digit, leftmost first, T tall and S short; every digit has
// exactly two tall bars.
inline constexpr std::array<std::string_view, 10> DigitBarTable = {
    "TTSSS",  // 0
    "SSSTT",  // 1
    "SSTST",  // 2
    "SSTTS",  // 3
    "STSST",  // 4
    "STSTS",  // 5
    "STTSS",  // 6
    "TSSST",  // 7
    "TSSTS",  // 8
    "TSTSS",  // 9
};

// The bars of the 5 or 9 ZIP digits followed by their check digit: 32 or 52.
BarSequence encodeZipDigits(std::string_view zipDigits);

}  // namespace markat::postnet

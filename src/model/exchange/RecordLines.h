#pragma once
// A record as the exchange sees it: five code page 437 lines of exactly 30 characters,
// blank-padded. Kept apart from the list-file layer so that import and export stay plain.
#include <array>
#include <string>

namespace markat::exchange {

using RecordLines = std::array<std::string, 5>;

inline constexpr std::size_t LineWidth = 30;
// A list holds at most this many records; import adds none past it.
inline constexpr std::size_t MaxListRecords = 250;

// A line 1 that begins with a blank (or is empty) marks a deleted record.
inline bool isDeleted(const RecordLines& lines) { return lines[0].empty() || lines[0][0] == ' '; }

}  // namespace markat::exchange

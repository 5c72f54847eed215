#pragma once
// The benchmark's output: one row per measured work, MARKAT beside its yardstick.
#include <cstdio>
#include <string>

namespace markat::bench {

inline void printHeader() {
  std::printf("%-48s %-22s %-22s %s\n", "work", "MARKAT", "yardstick", "ratio");
}

// ratio is MARKAT over the yardstick; 0 leaves it out (a yardstick that is not a number).
inline void printRow(const std::string& work, const std::string& markat, const std::string& yardstick,
                     double ratio = 0) {
  if (ratio > 0)
    std::printf("%-48s %-22s %-22s %.2fx\n", work.c_str(), markat.c_str(), yardstick.c_str(), ratio);
  else
    std::printf("%-48s %-22s %s\n", work.c_str(), markat.c_str(), yardstick.c_str());
}

inline std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace markat::bench

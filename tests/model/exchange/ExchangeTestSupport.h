#pragma once
// Shared pieces of the exchange tests: the ICU transliterator linked in directly,
// fixture files, and records written as short UTF-8 lines.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/exchange/Cp437Transliterator.h"
#include "model/exchange/IcuTextTransform.h"
#include "model/exchange/RecordLines.h"
#include "platform/Cp437.h"

namespace markat::exchange::test {

inline Cp437Transliterator& icuTransliterator() {
  static Cp437Transliterator transliterator = [] {
    std::string problem;
    auto transform = IcuTextTransform::create(Cp437Transliterator::keptCharacters(), problem);
    EXPECT_TRUE(transform) << problem;
    return Cp437Transliterator(std::move(transform));
  }();
  return transliterator;
}

inline std::string fixture(const std::string& name) {
  std::ifstream in(std::string(MARKAT_SOURCE_DIR) + "/tests/model/exchange/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A record from up to five UTF-8 lines, padded as stored.
inline RecordLines record(std::vector<std::string> lines) {
  RecordLines out;
  for (std::size_t i = 0; i < 5; ++i) {
    out[i] = i < lines.size() ? platform::toCp437(lines[i]) : std::string();
    out[i].resize(LineWidth, ' ');
  }
  return out;
}

// The non-blank lines of a record, trailing blanks dropped, as UTF-8 joined by " | ".
inline std::string shown(const RecordLines& lines) {
  std::string out;
  for (const std::string& line : lines) {
    std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    if (!out.empty()) out += " | ";
    out += platform::toUtf8(line.substr(0, end + 1));
  }
  return out;
}

inline std::vector<std::string> shown(const std::vector<RecordLines>& records) {
  std::vector<std::string> out;
  for (const RecordLines& r : records) out.push_back(shown(r));
  return out;
}

}  // namespace markat::exchange::test

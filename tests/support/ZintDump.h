#pragma once
// zint as an independent encoder: its --dump prints each row of a symbol's modules as
// hex digits, most significant module first.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace markat::test {

inline bool zintAvailable() { return std::system("command -v zint >/dev/null 2>&1") == 0; }

// The rows of the symbol zint draws for the data, each as '1' and '0' modules; empty when
// zint refuses the data. The data must be digits and dashes (it goes through the shell).
inline std::vector<std::string> zintModuleRows(const std::string& symbology, const std::string& data) {
  const std::string command = "zint -b " + symbology + " -d " + data + " --dump 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> rows;
  if (!pipe) return rows;
  std::array<char, 1024> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe.get())) {
    std::string bits;
    for (const char* c = buffer.data(); *c && *c != '\n' && *c != '\r'; ++c) {
      if (*c == ' ') continue;
      const int value = std::stoi(std::string(1, *c), nullptr, 16);
      for (int b = 3; b >= 0; --b) bits += (value >> b) & 1 ? '1' : '0';
    }
    if (!bits.empty()) rows.push_back(bits);
  }
  return rows;
}

}  // namespace markat::test

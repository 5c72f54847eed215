#pragma once
// A number and the noun it counts, in the singular for one: "1 record", "3 records".
#include <cstddef>
#include <string>
#include <string_view>

namespace markat::app {

inline std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace markat::app

#pragma once
// Raster rows as delta rows (PCL compression method 3): only the bytes that differ from
// the row before.
#include <string>
#include <string_view>

namespace markat::print {

// The data of a transfer that turns the seed row (the row before; zero past its end, and
// empty before a raster's first row) into the row: empty when they are the same.
std::string deltaRow(std::string_view seed, std::string_view row);

}  // namespace markat::print

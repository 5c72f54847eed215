#pragma once
// Upper case for address lines in code page 437, as post offices want a locality: a
// letter whose capital code page 437 has takes it (é gives É), one without loses its
// accent (à gives A), and ß becomes SS.
#include <string>
#include <string_view>

namespace markat::app {

std::string upperCp437(std::string_view cp437);

}  // namespace markat::app

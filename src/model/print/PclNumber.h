#pragma once
// Numbers inside printer commands.
#include <string>

namespace markat::print {

// A blank (zero or positive) or "-", then the magnitude rounded to 16 significant
// digits in plain decimal: no trailing zeros, no point when nothing follows it, no 0
// before the point of a magnitude below 1. So 1584.0000000000002 is " 1584" and 0.75
// is " .75". Magnitudes of 1E+16 and more, or below 1E-16, take the exponent form
// " 1.5E+16"; a value that is not finite is written as " 0".
std::string formatPclNumber(double value);

}  // namespace markat::print

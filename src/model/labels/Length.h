#pragma once
// Lengths as the template files write them: a number and a unit (pt, in, mm, cm, pc), a
// bare number meaning points.
#include <optional>
#include <string_view>

namespace markat::labels {

// The length in points; nullopt for a text that is no length.
std::optional<double> parseLength(std::string_view text);

}  // namespace markat::labels

#include "model/labels/Length.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/text/Blanks.h"

namespace markat::labels {
namespace {

struct Unit {
  std::string_view name;
  double points;
};

constexpr Unit kUnits[] = {{"pt", 1}, {"in", 72}, {"mm", 72 / 25.4}, {"cm", 72 / 2.54}, {"pc", 12}};

}  // namespace

std::optional<double> parseLength(std::string_view text) {
  text = app::trimmedBlanks(text);
  double factor = 1;
  for (const Unit& unit : kUnits) {
    if (!text.ends_with(unit.name)) continue;
    factor = unit.points;
    text = app::trimmedBlanks(text.substr(0, text.size() - unit.name.size()));
    break;
  }
  if (text.empty() || text.size() > 40) return std::nullopt;
  // strtod: the program never sets LC_NUMERIC, so the point is the decimal point.
  const std::string number(text);
  char* end = nullptr;
  double value = std::strtod(number.c_str(), &end);
  // Finite in points too: 1e308in is none.
  if (end != number.c_str() + number.size() || !std::isfinite(value * factor)) return std::nullopt;
  return value * factor;
}

}  // namespace markat::labels

#pragma once
// The settings' font as labels use it: its selection command, its size at any scale, and
// how wide a line comes out in it.
#include <string>
#include <string_view>

namespace markat::labels {

struct LabelFont {
  std::string selection;  // the settings' font command (empty for a code outside the table)
  bool proportional = false;
  double pitchCpi = 10;   // fixed-pitch faces at full size
  double heightPt = 12;
  int typeface = 3;
};

// The font of a code of the font table; Courier's, the printer's default, for any other.
LabelFont labelFontOf(std::string_view fontCode);

// The command that sets the font to scale times its full size (1 is 12 pt; 0.5 is 6 pt).
std::string sizeCommand(const LabelFont& font, double scale);

// The width in points of a code page 437 line at scale.
double lineWidthPt(const LabelFont& font, double scale, std::string_view line);

}  // namespace markat::labels

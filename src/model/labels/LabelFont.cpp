/*
 * Finds out how a font prints from its PCL selection text, then scales and measures lines with it.
 * labelFontOf comes first: it fills the LabelFont that sizeCommand and lineWidthPt read. Those two
 * must be given the same scale, or the measured width will not match the printed one. Proportional
 * fonts are measured with the width tables, fixed ones by their pitch.
 */
#include "model/labels/LabelFont.h"

#include <cstdlib>

#include "model/print/FontTable.h"
#include "model/print/PclNumber.h"

namespace markat::labels {
namespace {

// Advance widths (1/1000 em) of the characters 32 to 126 of the faces the proportional
// fonts print in (the URW faces metric-compatible with Times, Helvetica and its bold).
constexpr short kRomanWidths[95] = {
    250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611, 556, 722,
    722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333,
    278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};
constexpr short kSansWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778,
    722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278,
    278, 278, 469, 556, 222, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
constexpr short kSansBoldWidths[95] = {
    278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667, 611, 778,
    722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333,
    278, 333, 584, 556, 278, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// Any typeface not listed is measured with the regular sans widths, so a new face with other
// metrics needs a table and a case here.
const short* widthsOf(int typeface) {
  switch (typeface) {
    case 5:
    case 4101: return kRomanWidths;
    case 11: return kSansBoldWidths;
    default: return kSansWidths;
  }
}

// The value of one parameter letter in a font text such as "(su0p10h12vsb3t2Q".
bool valueOf(std::string_view text, char letter, double& value) {
  // Finds the letter in either case and reads the digits and points before it; the first letter
  // with a number wins. In the example 'h' gives 10 and 't' gives 3. A letter without a number is
  // passed over, and value stays untouched if none is found.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((text[i] | 0x20) != letter) continue;
    std::size_t start = i;
    while (start > 0 && ((text[start - 1] >= '0' && text[start - 1] <= '9') || text[start - 1] == '.')) --start;
    if (start == i) continue;
    value = std::strtod(std::string(text.substr(start, i - start)).c_str(), nullptr);
    return true;
  }
  return false;
}

}  // namespace

LabelFont labelFontOf(std::string_view fontCode) {
  LabelFont font;
  const print::FontEntry* entry = print::findFont(fontCode);
  // An unknown code gives the default LabelFont, with its selection as the struct sets it.
  if (!entry) return font;
  font.selection = print::buildAddressFontEscape(fontCode);
  std::string_view text = entry->addressFontText;
  double value = 0;
  if (valueOf(text, 'p', value)) font.proportional = value == 1;
  // Zero would make the pitch useless as the divisor in lineWidthPt, so the default stays; the
  // height is guarded likewise.
  if (valueOf(text, 'h', value) && value > 0) font.pitchCpi = value;
  if (valueOf(text, 'v', value) && value > 0) font.heightPt = value;
  if (valueOf(text, 't', value)) font.typeface = static_cast<int>(value);
  return font;
}

// Pitch counts characters per inch, so it is divided where the height is multiplied: 10 cpi and 12
// pt at scale 0.5 become 20 cpi and 6 pt. The scale must not be zero. The small h keeps the escape
// sequence open, the capital V ends it.
std::string sizeCommand(const LabelFont& font, double scale) {
  if (font.proportional) return "\x1b(s" + print::formatPclNumber(font.heightPt * scale) + "V";
  return "\x1b(s" + print::formatPclNumber(font.pitchCpi / scale) + "h" + print::formatPclNumber(font.heightPt * scale) +
         "V";
}

// Each byte counts as one character, so the line must be in a single-byte character set. Thirty
// characters at 10 cpi and scale 1 are 216 pt wide; "AN" in the roman face at 10 pt is 1444 / 1000
// * 10 = 14.44 pt.
double lineWidthPt(const LabelFont& font, double scale, std::string_view line) {
  if (!font.proportional) return static_cast<double>(line.size()) * 72 / (font.pitchCpi / scale);
  const short* widths = widthsOf(font.typeface);
  double em = 0;
  for (char c : line) {
    unsigned char b = static_cast<unsigned char>(c);
    // Letters beyond ASCII are about as wide as a capital N.
    em += b >= 32 && b <= 126 ? widths[b - 32] : widths['N' - 32];
  }
  return em / 1000 * font.heightPt * scale;
}

}  // namespace markat::labels

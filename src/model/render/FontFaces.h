#pragma once
// The one table from the printer's typefaces to the free faces the renderer draws with.
#include <string_view>

namespace markat::render {

struct FontFace {
  int typeface;             // the PCL typeface number of ESC "(s#T"
  std::string_view key;     // the face key kept in the page model
  std::string_view printerName;
  std::string_view family;  // the fontconfig family drawn
  bool bold;                // the free face's weight (Presentations is a bold face)
  // A fixed face's em in points at 1 character per inch: its size is this over the pitch
  // (Courier's advance is 0.6 em, Letter Gothic's 0.5 em: 12 pitch is 12 point).
  double emPointsPerPitch;
};

// The face of a typeface number; a typeface outside the table gets Courier's face, as a
// printer without the font substitutes its default.
const FontFace& fontFaceOf(int typeface);
// The face of a key from the page model; Courier's face for an unknown key.
const FontFace& fontFaceOfKey(std::string_view key);

}  // namespace markat::render

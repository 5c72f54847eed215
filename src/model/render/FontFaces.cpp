#include "model/render/FontFaces.h"

#include <array>

namespace markat::render {
namespace {

// Metric-compatible faces of Debian's fonts-urw-base35, and for Letter Gothic, a sans-serif
// fixed face of its own kind (fonts-dejavu-core); the cartridge and DeskJet 500 faces
// without a free twin are mapped to the nearest one.
constexpr std::array<FontFace, 9> kFaces{{
    {3, "courier", "Courier", "Nimbus Mono PS", false, 120},
    {5, "times", "Times Roman", "Nimbus Roman", false, 120},
    {4101, "cg-times", "CG Times", "Nimbus Roman", false, 120},
    {4, "helvetica", "Helvetica", "Nimbus Sans", false, 120},
    {52, "univers", "Univers", "Nimbus Sans", false, 120},
    {4148, "univers", "Univers", "Nimbus Sans", false, 120},
    {11, "presentations", "Presentations", "Nimbus Sans", true, 120},
    {6, "letter-gothic", "Letter Gothic", "DejaVu Sans Mono", false, 144},
    {8, "prestige", "Prestige Elite", "Nimbus Mono PS", false, 120},
}};

}  // namespace

const FontFace& fontFaceOf(int typeface) {
  for (const FontFace& face : kFaces)
    if (face.typeface == typeface) return face;
  return kFaces[0];
}

const FontFace& fontFaceOfKey(std::string_view key) {
  for (const FontFace& face : kFaces)
    if (face.key == key) return face;
  return kFaces[0];
}

}  // namespace markat::render

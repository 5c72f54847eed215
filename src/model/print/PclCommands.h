#pragma once
// Every HP PCL command the program sends, by what it does.
#include <string>
#include <string_view>

#include "model/print/PclNumber.h"

namespace markat::pcl {

inline constexpr std::string_view Reset = "\x1b" "E";
inline constexpr std::string_view Pc8SymbolSet = "\x1b(12U";
inline constexpr std::string_view PerforationSkipOff = "\x1b&l0L";
inline constexpr std::string_view PerforationSkipOn = "\x1b&l1L";
inline constexpr std::string_view FormFeed = "\f";
inline constexpr std::string_view LeftEdge = "\x1b&a0H";  // horizontal position 0, no blank
inline constexpr std::string_view RasterResolution150 = "\x1b*t150R";
inline constexpr std::string_view RasterResolution300 = "\x1b*t300R";
inline constexpr std::string_view StartRasterAtCursor = "\x1b*r1A";
inline constexpr std::string_view EndRaster = "\x1b*rB";
// Raster rows sent as the bytes that change the row before (delta rows), and unencoded
// again, as every job's rasters start. In delta rows a transfer without data repeats the
// row before.
inline constexpr std::string_view DeltaRowCompression = "\x1b*b3M";
inline constexpr std::string_view UnencodedRows = "\x1b*b0M";
inline constexpr std::string_view RepeatedRow = "\x1b*b0W";
// Label sheets are laid out from the sheet's own corner: the logical page moved left by
// the printer's offset of it (decipoints), and no top margin.
inline std::string leftOffsetRegistration(double decipoints) {
  return "\x1b&l" + print::formatPclNumber(decipoints) + "U";
}
inline constexpr std::string_view TopMarginNone = "\x1b&l0E";

// The paper by its PCL number (2 US Letter, 26 A4, 3 US Legal, 101 the custom paper).
inline std::string paperSize(int code) { return "\x1b&l" + std::to_string(code) + "A"; }

// A paper of its own size is told in the printer's job language (PJL) before the PCL, in
// whole decipoints, and selected as the custom paper; the job ends with the exit again.
inline constexpr std::string_view UniversalExit = "\x1b%-12345X";
inline std::string customPaperJob(long widthDecipoints, long lengthDecipoints) {
  return std::string(UniversalExit) + "@PJL SET PAPER=CUSTOM\r\n@PJL SET PAPERWIDTH=" +
         std::to_string(widthDecipoints) + "\r\n@PJL SET PAPERLENGTH=" + std::to_string(lengthDecipoints) +
         "\r\n@PJL ENTER LANGUAGE=PCL\r\n";
}

// Absolute positions in decipoints (720 to the inch).
inline std::string verticalPosition(double decipoints) { return "\x1b&a" + print::formatPclNumber(decipoints) + "V"; }
// A move up the page by a number of decipoints, from where the cursor is.
inline std::string moveUp(double decipoints) { return "\x1b&a" + print::formatPclNumber(-decipoints) + "V"; }
inline std::string horizontalPosition(double decipoints) { return "\x1b&a" + print::formatPclNumber(decipoints) + "H"; }

// Rules: the rectangle's size in dots (1/300 in) from the cursor right and down, filled
// at the shade chosen before (percent).
inline std::string shadingPercent(int percent) { return "\x1b*c" + std::to_string(percent) + "G"; }
inline std::string shadedRule(long widthDots, long heightDots) {
  return "\x1b*c" + std::to_string(widthDots) + "a" + std::to_string(heightDots) + "b2P";
}

// One raster row: the transfer command announcing the byte count, then the bytes.
inline std::string rasterRow(std::string_view bytes) {
  return "\x1b*b" + print::formatPclNumber(static_cast<double>(bytes.size())) + "W" + std::string(bytes);
}

// A font text of the font table as a command; every font selection switches the
// perforation skip off first.
inline std::string fontSelection(std::string_view fontText) {
  return std::string(PerforationSkipOff) + "\x1b" + std::string(fontText);
}

}  // namespace markat::pcl

#pragma once
// Pages as the printer prints them: text runs and raster rectangles, positions in inches
// from the page's top-left corner.
#include <optional>
#include <string>
#include <vector>

#include "model/render/PageSizes.h"

namespace markat::render {

struct TextRun {
  std::string face;       // a key of the font table (FontFaces.h)
  double sizePt = 12;     // the em size drawn: the escape's height, or the face's em at its pitch
  bool fixedPitch = true;
  double pitchCpi = 10;   // characters per inch of a fixed-pitch run
  double xIn = 0, yIn = 0;  // start of the baseline
  std::string text;       // UTF-8, after symbol-set decoding
};

// Inked dots of one raster row run: dots at the raster's resolution from its origin.
struct RasterRect {
  double originXIn = 0, originYIn = 0;  // where ESC "*r1A" started the raster
  int dotX = 0, dotY = 0, dotWidth = 0, dotHeight = 0;
  int dotsPerInch = 150;
  double xIn() const { return originXIn + dotX / static_cast<double>(dotsPerInch); }
  double yIn() const { return originYIn + dotY / static_cast<double>(dotsPerInch); }
  double widthIn() const { return dotWidth / static_cast<double>(dotsPerInch); }
  double heightIn() const { return dotHeight / static_cast<double>(dotsPerInch); }
};

struct Page {
  PageSize size;
  std::vector<TextRun> texts;
  std::vector<RasterRect> rasters;
};

enum class JobKind { Envelope, Listing, Labels };

struct SkippedEscape {
  std::size_t offset;  // of its ESC byte in the input
  std::string text;    // the escape after ESC, its data bytes left out
};

struct Job {
  JobKind kind = JobKind::Listing;
  std::vector<Page> pages;
  std::vector<SkippedEscape> skipped;
};

struct PageOptions {
  PageSize envelope = defaultEnvelope();
  PageSize paper = defaultPaper();
  std::optional<PageSize> customPaper;  // what ESC "&l101A" selects, when the job has one
};

}  // namespace markat::render

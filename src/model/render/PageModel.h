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

// A rule as commanded (ESC "*c#A", "#B", "#P"): a rectangle filled at a shade, drawn only
// on the printer's logical page, between its left and right edges.
struct Rule {
  double xIn = 0, yIn = 0, widthIn = 0, heightIn = 0;
  double grey = 0;  // 0 black to 1 white
  double clipLeftIn = 0, clipRightIn = 0;
};

// The shape of a sheet's labels: the rectangle's corners rounded (half the box across and
// down: a round or an elliptical label), or a CD's circle, cut by the box when the box is
// smaller, with its hole.
struct LabelOutline {
  double widthIn = 0, heightIn = 0;
  double cornerXIn = 0, cornerYIn = 0;
  double cdRadiusIn = 0, holeIn = 0;  // a CD label's; 0 for the other shapes
};

// A label's outline drawn as its shape, in the place of the rules that box it.
struct OutlineShape {
  double xIn = 0, yIn = 0;  // the box's top-left corner
  LabelOutline shape;
  double lineIn = 0, grey = 0;
  double clipLeftIn = 0, clipRightIn = 0;
};

struct Page {
  PageSize size;
  std::vector<TextRun> texts;
  std::vector<RasterRect> rasters;
  std::vector<Rule> rules;
  std::vector<OutlineShape> outlines;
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
  // A labels job's labels: where four rules box one of this size, its shape is drawn.
  std::optional<LabelOutline> labelOutline;
};

}  // namespace markat::render

/*
 * Walks a page's rules in order, takes out each run of four that boxes a label and adds one
 * outline in its place.
 */
#include "model/render/LabelOutlines.h"

#include <cmath>

namespace markat::render {
namespace {

constexpr double kSizeToleranceIn = 0.01;
// The four rules must meet within this, tighter than the size's tolerance.
constexpr double kPlaceToleranceIn = 1.0 / 300;  // a dot: the rules are sized in whole dots

bool near(double a, double b, double tolerance = kPlaceToleranceIn) { return std::abs(a - b) <= tolerance; }

bool same(const Rule& r, double x, double y, double width, double height) {
  return near(r.xIn, x) && near(r.yIn, y) && near(r.widthIn, width) && near(r.heightIn, height);
}

// Whether rules [0, 4) box a label of the outline's size; the line is the top's height.
bool boxesALabel(const Rule* r, const LabelOutline& outline) {
  // For a 4 x 2 in box with 0.01 in lines, the right side must start at x + 3.99 and the bottom at
  // y + 1.99.
  const double x = r[0].xIn, y = r[0].yIn, width = r[0].widthIn, line = r[0].heightIn;
  const double height = r[1].heightIn;
  return near(width, outline.widthIn, kSizeToleranceIn) && near(height, outline.heightIn, kSizeToleranceIn) &&
         line < width / 2 && line < height / 2 && same(r[1], x, y, line, height) &&
         same(r[2], x + width - line, y, line, height) && same(r[3], x, y + height - line, width, line) &&
         r[1].grey == r[0].grey && r[2].grey == r[0].grey && r[3].grey == r[0].grey;
}

}  // namespace

void shapeLabelOutlines(Page& page, const LabelOutline& outline) {
  std::vector<Rule> kept;
  for (std::size_t i = 0; i < page.rules.size();) {
    // A match uses up four rules, a miss only one, so a box can begin after any number of other
    // rules.
    if (i + 4 <= page.rules.size() && boxesALabel(&page.rules[i], outline)) {
      const Rule& top = page.rules[i];
      page.outlines.push_back({top.xIn, top.yIn, outline, top.heightIn, top.grey, top.clipLeftIn, top.clipRightIn});
      i += 4;
      continue;
    }
    kept.push_back(page.rules[i++]);
  }
  page.rules = std::move(kept);
}

}  // namespace markat::render

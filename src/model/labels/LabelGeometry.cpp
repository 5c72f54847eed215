#include "model/labels/LabelGeometry.h"

#include <algorithm>
#include <cmath>

namespace markat::labels {
namespace {

// Rows closer than this are one row: the files give positions to a few decimals.
constexpr double kSameRowPt = 0.5;

Rect centred(const Rect& bounds, double width, double height) {
  if (width <= 0 || height <= 0) return {};
  return {(bounds.width - width) / 2, (bounds.height - height) / 2, width, height};
}

// The widest-by-area rectangle above a CD's hole: its bottom edge at distance d above the
// centre, its top at t inside the circle of radius r, where the area 2*sqrt(r*r-t*t)*(t-d)
// is largest.
Rect aboveHole(const LabelFrame& f, double margin) {
  const Rect bounds = labelBounds(f);
  const double r = f.radiusPt - margin;
  const double d = f.holePt + margin;
  if (r <= d) return {};
  double t = (d + std::sqrt(d * d + 8 * r * r)) / 4;
  double width = 2 * std::sqrt(std::max(0.0, r * r - t * t));
  // A CD label cut to a card keeps its text inside the card too.
  if (f.widthPt > 0) width = std::min(width, f.widthPt - 2 * margin);
  if (f.heightPt > 0) t = std::min(t, f.heightPt / 2 - margin);
  if (width <= 0 || t <= d) return {};
  return {(bounds.width - width) / 2, bounds.height / 2 - t, width, t - d};
}

}  // namespace

double logicalPageOffset(const Paper& paper) { return paper.id == "A4" ? 71 * 720 / 300.0 : 180; }

double printableWidthPt(const Paper& paper) { return paper.widthPt - 2 * logicalPageOffset(paper) / 10; }

Rect labelBounds(const LabelFrame& f) {
  switch (f.shape) {
    case LabelShape::Rectangle:
    case LabelShape::Ellipse: return {0, 0, f.widthPt, f.heightPt};
    case LabelShape::Round: return {0, 0, 2 * f.radiusPt, 2 * f.radiusPt};
    case LabelShape::Cd:
      return {0, 0, f.widthPt > 0 ? f.widthPt : 2 * f.radiusPt, f.heightPt > 0 ? f.heightPt : 2 * f.radiusPt};
  }
  return {};
}

Rect innerRectangle(const LabelTemplate& t) {
  const LabelFrame& f = t.frame;
  const double m = t.markupMarginPt;
  const Rect bounds = labelBounds(f);
  switch (f.shape) {
    case LabelShape::Rectangle: {
      Rect inner{m, m, bounds.width - 2 * m, bounds.height - 2 * m};
      return inner.width > 0 && inner.height > 0 ? inner : Rect{};
    }
    case LabelShape::Round:
    case LabelShape::Ellipse:
      // The largest rectangle in an ellipse of half-axes a and b is a*sqrt2 by b*sqrt2.
      return centred(bounds, (bounds.width - 2 * m) * std::sqrt(0.5), (bounds.height - 2 * m) * std::sqrt(0.5));
    case LabelShape::Cd: return aboveHole(f, m);
  }
  return {};
}

std::vector<Rect> labelsOnSheet(const LabelTemplate& t) {
  const Rect bounds = labelBounds(t.frame);
  std::vector<Rect> labels;
  for (const LabelLayout& layout : t.layouts)
    for (int row = 0; row < layout.ny; ++row)
      for (int column = 0; column < layout.nx; ++column)
        labels.push_back({layout.x0Pt + column * layout.dxPt, layout.y0Pt + row * layout.dyPt, bounds.width,
                          bounds.height});
  std::stable_sort(labels.begin(), labels.end(), [](const Rect& a, const Rect& b) {
    if (std::abs(a.y - b.y) >= kSameRowPt) return a.y < b.y;
    return a.x < b.x - kSameRowPt;
  });
  return labels;
}

}  // namespace markat::labels

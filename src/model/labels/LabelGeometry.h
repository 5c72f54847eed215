#pragma once
// Where the labels of a sheet lie and where text may go on them, in points from the
// sheet's top-left corner.
#include <vector>

#include "model/labels/LabelTemplate.h"

namespace markat::labels {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

// How far a PCL printer's logical page lies in from the paper's left edge, in decipoints:
// 1/4 in on US papers, 71 dots at 300 dpi on A4. A label job moves the logical page to the
// paper's edge, so nothing prints further from that edge than the logical page is wide.
double logicalPageOffset(const Paper& paper);
// That width, in points: the paper's less the offset at each side.
double printableWidthPt(const Paper& paper);

// The label's bounding box, at 0,0.
Rect labelBounds(const LabelFrame& frame);

// The rectangle text goes in, from the label's top-left corner: the shape less the markup
// margin; for round and elliptical labels the largest rectangle inside; for a CD the
// largest rectangle above the hole. Empty (zero width or height) when there is no room.
Rect innerRectangle(const LabelTemplate& t);

// Every label's bounding box on the sheet, row by row from the top left (the Layouts'
// labels taken together; a tie in document order).
std::vector<Rect> labelsOnSheet(const LabelTemplate& t);

}  // namespace markat::labels

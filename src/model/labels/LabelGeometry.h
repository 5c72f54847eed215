#pragma once
// Where the labels of a sheet lie and where text may go on them, in points from the
// sheet's top-left corner.
#include <vector>

#include "model/labels/LabelTemplate.h"

namespace markat::labels {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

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

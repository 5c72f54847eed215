#pragma once
// A labels job boxes each label in four thin rules; where a page of it is drawn with the
// labels' shape known, the shape takes the place of the rules.
#include "model/render/PageModel.h"

namespace markat::render {

// Every four rules in a row that box a label of the outline's size (within 1/100 in), in
// the order a labels job sends them: the top, the left side, the right side, the bottom,
// each inside the box. Other rules stay as they are.
void shapeLabelOutlines(Page& page, const LabelOutline& outline);

}  // namespace markat::render

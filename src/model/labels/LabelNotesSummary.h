#pragma once
// What a plan's notes tell, in one line for a screen that has no room for each of them.
#include <cstddef>
#include <string>
#include <vector>

#include "model/labels/LabelPlan.h"

namespace markat::labels {

// "Records shrunk: 2 (4, 9); lost lines: 1 (7); no bar code: 12 (2, 5, 8 ...)": how many
// records of each kind of note, with the numbers of the first of them, as many as the width
// leaves room for (one at least); empty without notes.
std::string labelNotesSummary(const std::vector<LabelNote>& notes, std::size_t width);

}  // namespace markat::labels

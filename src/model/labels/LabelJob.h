#pragma once
// The label job as printer bytes: the paper, the sheet's edge as the origin, the settings'
// font, and each label's lines at absolute positions; one form feed a sheet.
#include <functional>
#include <optional>

#include "model/labels/LabelPlan.h"
#include "model/print/ByteSink.h"
#include "model/render/PageModel.h"

namespace markat::labels {

// The number ESC "&l#A" selects the paper by: US Letter 2, A4 26, US Legal 3. A PCL
// printer is told no other paper.
std::optional<int> pclPaperCode(const Paper& paper);

struct LabelJobOptions {
  LabelFont font;
  bool pc8SymbolSet = false;
  bool outline = false;  // each label's bounding box ruled in a thin grey line
};

// The outline's rules: this many dots (1/300 in) wide, at this shade (percent).
inline constexpr int kOutlineDots = 2;
inline constexpr int kOutlineShadePercent = 50;

// The labels' shape, which rendered destinations draw in the place of the outline's rules.
render::LabelOutline labelOutline(const LabelTemplate& t);

// Writes the whole job; sheetDone(n) after the n-th sheet (from 0) has gone to the sink.
// A paper without a pclPaperCode is told in the job language (PJL) before the PCL and
// selected as the custom paper, which the renderer draws; PCL printers are not sent it.
void writeLabelJob(const LabelPlan& plan, const LabelTemplate& t, const LabelJobOptions& options,
                   print::ByteSink& sink, const std::function<void(int sheet)>& sheetDone = [](int) {});

}  // namespace markat::labels

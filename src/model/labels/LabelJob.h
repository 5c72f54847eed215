#pragma once
// The label job as printer bytes: the paper, the sheet's edge as the origin, the settings'
// font, and each label's lines at absolute positions; one form feed a sheet.
#include <functional>
#include <optional>

#include "model/labels/LabelPlan.h"
#include "model/print/ByteSink.h"
#include "model/render/PageSizes.h"

namespace markat::labels {

// The number ESC "&l#A" selects the paper by: US Letter 2, A4 26, US Legal 3. A PCL
// printer is told no other paper.
std::optional<int> pclPaperCode(const Paper& paper);

// How far a PCL printer's logical page lies in from the paper's left edge, in decipoints:
// 1/4 in on US papers, 71 dots at 300 dpi on A4.
double logicalPageOffset(const Paper& paper);

// The template's paper as the renderer draws it.
render::PageSize labelSheetPaper(const Paper& paper);

struct LabelJobOptions {
  LabelFont font;
  bool pc8SymbolSet = false;
};

// Writes the whole job; sheetDone(n) after the n-th sheet (from 0) has gone to the sink.
// A paper without a pclPaperCode is selected as a paper of the job's own size, which only
// the renderer told it (labelSheetPaper) draws: such a job is for rendered destinations.
void writeLabelJob(const LabelPlan& plan, const LabelTemplate& t, const LabelJobOptions& options,
                   print::ByteSink& sink, const std::function<void(int sheet)>& sheetDone = [](int) {});

}  // namespace markat::labels

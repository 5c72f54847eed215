/*
 * Turns a finished label plan into printer bytes and hands them to the sink: one block of setup
 * commands, then one block per sheet. Positions arrive in points from the sheet's corner and leave
 * as decipoints, while rules are sized in dots. The planner has already chosen sizes, places and
 * bar codes, so nothing is measured here. Intelligent Mail bars need their tracking codes in the
 * plan before the job is written.
 */
#include "model/labels/LabelJob.h"

#include <cmath>

#include "model/imb/ImbEncoder.h"
#include "model/postnet/PostnetBarcode.h"
#include "model/print/ImbBlock.h"
#include "model/print/PclCommands.h"
#include "model/render/PageSizes.h"

namespace markat::labels {
namespace {

constexpr double kDecipointsPerPoint = 10;

std::string at(double xPt, double yPt) {
  return pcl::horizontalPosition(xPt * kDecipointsPerPoint) + pcl::verticalPosition(yPt * kDecipointsPerPoint);
}

constexpr double kDotsPerPoint = 300 / 72.0;

// The label's bounding box as four rules, each side inside the box.
std::string outlineRules(const Rect& box) {
  // At 300 dots per inch a 72 pt side is 300 dots. The far rules start one line width (2 dots,
  // 0.48 pt) before the box's edge, so the ink stays inside.
  const long width = std::lround(box.width * kDotsPerPoint), height = std::lround(box.height * kDotsPerPoint);
  const double line = kOutlineDots / kDotsPerPoint;
  return at(box.x, box.y) + pcl::shadedRule(width, kOutlineDots) +
         pcl::shadedRule(kOutlineDots, height) +  // the left side, from the same corner
         at(box.x + box.width - line, box.y) + pcl::shadedRule(kOutlineDots, height) +
         at(box.x, box.y + box.height - line) + pcl::shadedRule(width, kOutlineDots);
}

}  // namespace

std::optional<int> pclPaperCode(const Paper& paper) {
  if (paper.id == "US-Letter") return 2;
  if (paper.id == "A4") return 26;
  if (paper.id == "US-Legal") return 3;
  return std::nullopt;
}

render::LabelOutline labelOutline(const LabelTemplate& t) {
  const LabelFrame& f = t.frame;
  const Rect box = labelBounds(f);
  render::LabelOutline outline{box.width / 72, box.height / 72, 0, 0, 0, 0};
  switch (f.shape) {
    case LabelShape::Rectangle: outline.cornerXIn = outline.cornerYIn = f.roundPt / 72; break;
    case LabelShape::Round:
    case LabelShape::Ellipse:
      // Corner radii of half the width and half the height leave no straight side, which makes the
      // rounded rectangle a circle or an ellipse.
      outline.cornerXIn = outline.widthIn / 2;
      outline.cornerYIn = outline.heightIn / 2;
      break;
    case LabelShape::Cd:
      outline.cdRadiusIn = f.radiusPt / 72;
      outline.holeIn = f.holePt / 72;
      break;
  }
  return outline;
}

void writeLabelJob(const LabelPlan& plan, const LabelTemplate& t, const LabelJobOptions& options,
                   print::ByteSink& sink, const std::function<void(int sheet)>& sheetDone) {
  const std::optional<int> paperCode = pclPaperCode(t.paper);
  std::string head;
  if (!paperCode)
    head += pcl::customPaperJob(std::lround(t.paper.widthPt * kDecipointsPerPoint),
                                std::lround(t.paper.heightPt * kDecipointsPerPoint));
  head += pcl::Reset;
  if (options.pc8SymbolSet) head += pcl::Pc8SymbolSet;
  head += pcl::paperSize(paperCode.value_or(render::CustomPaperCode));
  // The negative offset cancels the logical page's inset, so that x = 0 in the plan is the paper's
  // edge; without it everything would print too far right.
  head += pcl::leftOffsetRegistration(-logicalPageOffset(t.paper));
  head += pcl::TopMarginNone;
  head += pcl::PerforationSkipOff;
  head += options.font.selection;
  if (options.outline) head += pcl::shadingPercent(kOutlineShadePercent);
  sink.send(head);

  // No label is planned at scale 0, so the first one always sends its size; later ones send it
  // only when it changes, across sheets too.
  double scale = 0;
  std::size_t i = 0;
  for (int sheet = 0; sheet < plan.sheets; ++sheet) {
    std::string bytes;
    // The index runs on from sheet to sheet, which relies on the labels being in ascending sheet
    // order. A sheet without labels, as when the start label lies beyond the first sheet, still
    // gets its form feed.
    for (; i < plan.labels.size() && plan.labels[i].sheet == sheet; ++i) {
      const PlacedLabel& label = plan.labels[i];
      if (options.outline) bytes += outlineRules(label.bounds);
      if (label.scale != scale) {
        bytes += sizeCommand(options.font, label.scale);
        scale = label.scale;
      }
      if (label.bar) {
        bytes += at(label.bar->xPt, label.bar->topPt);
        if (label.bar->kind == app::BarcodeKind::Imb) {
          bytes += print::imbRasterGraphic(imb::encodeImb(label.bar->tracking, label.bar->zipDigits));
        } else {
          bytes += pcl::RasterResolution150;
          bytes += pcl::StartRasterAtCursor;
          for (const std::string& row : postnet::postnetRasterRows(label.bar->zipDigits)) bytes += pcl::rasterRow(row);
          bytes += pcl::EndRaster;
        }
      }
      for (const PlacedLine& line : label.lines) bytes += at(line.xPt, line.baselinePt) + line.text;
    }
    bytes += pcl::FormFeed;
    // Ends the job that the custom paper's PJL opened, so it goes out once, after the last form
    // feed.
    if (sheet + 1 == plan.sheets && !paperCode) bytes += pcl::UniversalExit;
    sink.send(bytes);
    sheetDone(sheet);
  }
}

}  // namespace markat::labels

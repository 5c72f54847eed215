#include "model/labels/LabelJob.h"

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

}  // namespace

std::optional<int> pclPaperCode(const Paper& paper) {
  if (paper.id == "US-Letter") return 2;
  if (paper.id == "A4") return 26;
  if (paper.id == "US-Legal") return 3;
  return std::nullopt;
}

render::PageSize labelSheetPaper(const Paper& paper) {
  if (auto code = pclPaperCode(paper)) return *render::pclPaper(*code);
  return render::customPaper(paper.name, paper.widthPt, paper.heightPt);
}

double logicalPageOffset(const Paper& paper) { return paper.id == "A4" ? 71 * 720 / 300.0 : 180; }

void writeLabelJob(const LabelPlan& plan, const LabelTemplate& t, const LabelJobOptions& options,
                   print::ByteSink& sink, const std::function<void(int sheet)>& sheetDone) {
  std::string head(pcl::Reset);
  if (options.pc8SymbolSet) head += pcl::Pc8SymbolSet;
  head += pcl::paperSize(pclPaperCode(t.paper).value_or(render::CustomPaperCode));
  head += pcl::leftOffsetRegistration(-logicalPageOffset(t.paper));
  head += pcl::TopMarginNone;
  head += pcl::PerforationSkipOff;
  head += options.font.selection;
  sink.send(head);

  double scale = 0;
  std::size_t i = 0;
  for (int sheet = 0; sheet < plan.sheets; ++sheet) {
    std::string bytes;
    for (; i < plan.labels.size() && plan.labels[i].sheet == sheet; ++i) {
      const PlacedLabel& label = plan.labels[i];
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
    sink.send(bytes);
    sheetDone(sheet);
  }
}

}  // namespace markat::labels

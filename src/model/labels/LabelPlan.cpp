#include "model/labels/LabelPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/imb/ImbRaster.h"
#include "model/postnet/PostnetBarcode.h"
#include "model/postnet/ZipCode.h"
#include "model/text/PrintableText.h"

namespace markat::labels {
namespace {

constexpr double kFullSizePt = 12;       // lines 1/6 in apart at full size
constexpr double kBaselineInLine = 0.75;  // of a line's height below its top
constexpr double kBarClearPt = 9;         // 1/8 in clear at each end of the bar code
constexpr double kBarGapPt = 4.5;         // between the bar code and the first line

// A printer advances a fixed-pitch face by whole dots of 1/300 in (the unit of its
// character spacing), 13.33 cpi as 23 dots instead of 22.5: a smaller face of that kind
// is given a pitch of whole dots, so that each line is as wide on paper as it was planned.
constexpr double kSpacingDotsPerInch = 300;

// The scale, to a quarter point, that fits the lines; below the smallest, the smallest.
double fittingScale(const std::vector<std::string>& lines, const LabelFont& font, const Rect& inner) {
  double scale = 1;
  if (!lines.empty()) scale = std::min(scale, inner.height / (lines.size() * kFullSizePt));
  for (const std::string& line : lines) {
    double width = lineWidthPt(font, 1, line);
    if (width > 0) scale = std::min(scale, inner.width / width);
  }
  if (scale >= 1) return 1;
  scale = std::floor(scale * kFullSizePt * 4 + 1e-9) / (kFullSizePt * 4);
  if (!font.proportional) {
    const double dots = kSpacingDotsPerInch / font.pitchCpi;  // a character's advance at full size
    scale = std::floor(scale * dots + 1e-9) / dots;
  }
  return std::max(scale, kSmallestScale);
}

std::string numbersText(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(numbers[i]);
    if (j > i) text += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}

std::string sizeText(double scale) {
  char text[32];
  std::snprintf(text, sizeof text, "%g pt", scale * kFullSizePt);
  return text;
}

// Lays one address out in its label; notes say what did not go as it stands.
// Text and bars reach no further right than printableRight, where the printer stops.
PlacedLabel layOut(const LabelAddress& address, const Rect& bounds, const Rect& innerOfLabel, double printableRight,
                   const LabelFont& font, std::optional<app::BarcodeKind> barCode, std::vector<LabelNote>& notes) {
  PlacedLabel label;
  label.recordNumber = address.recordNumber;
  label.bounds = bounds;
  const double x = bounds.x + innerOfLabel.x;
  const Rect inner{x, bounds.y + innerOfLabel.y, std::max(0.0, std::min(innerOfLabel.width, printableRight - x)),
                   innerOfLabel.height};

  // The non-empty lines, each with its number in the record for the report.
  std::vector<std::string> lines;
  std::vector<int> lineNumbers;
  for (std::size_t k = 0; k < address.lines.size(); ++k) {
    // Without the blanks and NULs at its end, which print nothing; a line of nothing else
    // takes no place on the label.
    std::string line = app::printerSafeText(address.lines[k]);
    line.erase(line.find_last_not_of(std::string_view(" \0", 2)) + 1);
    if (line.empty()) continue;
    lines.push_back(line);
    lineNumbers.push_back(static_cast<int>(k + 1));
  }
  const double scale = fittingScale(lines, font, inner);
  const double lineHeight = kFullSizePt * scale;
  label.scale = scale;

  std::vector<std::string> kept;
  std::vector<int> leftOut;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool fits = lineWidthPt(font, scale, lines[i]) <= inner.width + 1e-6 &&
                (kept.size() + 1) * lineHeight <= inner.height + 1e-6;
    if (fits)
      kept.push_back(lines[i]);
    else
      leftOut.push_back(lineNumbers[i]);
  }
  const long long n = address.recordNumber;
  if (scale < 1) notes.push_back({n, LabelNote::Kind::Shrunk, "drawn at " + sizeText(scale)});
  if (!leftOut.empty())
    notes.push_back({n, LabelNote::Kind::LinesLeftOut,
                     (leftOut.size() == 1 ? "line " : "lines ") + numbersText(leftOut) + " left out (the label is too small)"});

  double blockHeight = static_cast<double>(kept.size()) * lineHeight;
  PlacedBar bar;
  if (barCode) {
    bar.kind = *barCode;
    bar.zipDigits = bar.kind == app::BarcodeKind::Imb ? postnet::findAddressRouting(address.lines)
                                                       : postnet::findAddressZip(address.lines);
  }
  double barHeight = 0;
  if (!bar.zipDigits.empty()) {
    const bool imb = bar.kind == app::BarcodeKind::Imb;
    barHeight = imb ? imbHeightPt() : kBarHeightPt;
    const double width = (imb ? imbWidthPt() : barWidthPt(bar.zipDigits)) + 2 * kBarClearPt;
    const double height = blockHeight + barHeight + kBarGapPt;
    if (width <= inner.width + 1e-6 && height <= inner.height + 1e-6) {
      blockHeight = height;
      label.bar = bar;
    } else {
      notes.push_back({n, LabelNote::Kind::WithoutBarcode,
                       std::string("printed without its bar code (the label is too ") +
                           (width > inner.width + 1e-6 ? "narrow" : "low") + " for it)"});
    }
  }
  double top = inner.y + (inner.height - blockHeight) / 2;
  if (label.bar) {
    label.bar->xPt = inner.x + kBarClearPt;
    label.bar->topPt = top;
    top += barHeight + kBarGapPt;
  }
  for (std::size_t i = 0; i < kept.size(); ++i)
    label.lines.push_back({inner.x, top + (static_cast<double>(i) + kBaselineInLine) * lineHeight, kept[i]});
  return label;
}

}  // namespace

double barWidthPt(const std::string& zipDigits) {
  // The inked width: the rows are padded to whole bytes.
  int dots = 0;
  for (const std::string& row : postnet::postnetRasterRows(zipDigits))
    for (std::size_t b = 0; b < row.size(); ++b)
      for (int bit = 0; bit < 8; ++bit)
        if ((static_cast<unsigned char>(row[b]) >> (7 - bit)) & 1) dots = std::max(dots, static_cast<int>(b) * 8 + bit + 1);
  return dots * 72.0 / 150;
}

double imbWidthPt() { return imb::RowDots * 72.0 / imb::RasterDotsPerInch; }
double imbHeightPt() { return imb::FullBarRows * 72.0 / imb::RasterDotsPerInch; }

std::optional<app::BarcodeKind> labelBarcode(bool barCodesOn, const app::ImbSettings& settings) {
  if (!barCodesOn || print::barcodeProblem(settings)) return std::nullopt;
  return settings.kind;
}

std::uint64_t imbLabelCount(const LabelPlan& plan) {
  std::uint64_t count = 0;
  for (const PlacedLabel& label : plan.labels) count += label.bar && label.bar->kind == app::BarcodeKind::Imb;
  return count;
}

void numberBarcodes(LabelPlan& plan, const print::JobBarcodes& barcodes) {
  std::uint64_t piece = 0;
  for (PlacedLabel& label : plan.labels) {
    if (!label.bar || label.bar->kind != app::BarcodeKind::Imb) continue;
    if (barcodes.serials)
      label.bar->tracking = barcodes.serials->tracking(piece++);
    else
      label.bar.reset();
  }
}

std::vector<LabelAddress> addressesOf(const std::vector<long long>& numbers, const std::vector<db::AddressRecord>& records) {
  std::vector<LabelAddress> addresses;
  addresses.reserve(numbers.size());
  for (long long n : numbers) {
    LabelAddress address;
    address.recordNumber = n;
    for (int k = 1; k <= db::LinesPerRecord; ++k)
      address.lines[static_cast<std::size_t>(k - 1)] = records[static_cast<std::size_t>(n - 1)].line(k);
    addresses.push_back(std::move(address));
  }
  return addresses;
}

LabelPlan planLabels(const LabelTemplate& t, const std::vector<LabelAddress>& addresses, int copies, int startLabel,
                     const LabelFont& font, std::optional<app::BarcodeKind> barCode) {
  LabelPlan plan;
  const std::vector<Rect> sheet = labelsOnSheet(t);
  const Rect inner = innerRectangle(t);
  if (sheet.empty()) return plan;
  std::size_t slot = static_cast<std::size_t>(std::max(1, startLabel) - 1);
  for (const LabelAddress& address : addresses) {
    std::vector<LabelNote> notes;
    for (int copy = 0; copy < copies; ++copy, ++slot) {
      PlacedLabel label =
          layOut(address, sheet[slot % sheet.size()], inner, printableWidthPt(t.paper), font, barCode, notes);
      label.sheet = static_cast<int>(slot / sheet.size());
      label.labelOnSheet = static_cast<int>(slot % sheet.size()) + 1;
      plan.labels.push_back(std::move(label));
      if (copy == 0)
        for (LabelNote& note : notes) plan.notes.push_back(std::move(note));
      notes.clear();
    }
  }
  plan.sheets = plan.labels.empty() ? 0 : plan.labels.back().sheet + 1;
  return plan;
}

}  // namespace markat::labels

#pragma once
// Where each address goes on the sheets: which label, at what size, each line's place,
// the bar code's place, and what could not be printed as it stands.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/labels/LabelFont.h"
#include "model/labels/LabelGeometry.h"
#include "model/labels/LabelTemplate.h"
#include "model/lists/AddressRecord.h"
#include "model/print/JobBarcodes.h"
#include "model/settings/ImbSettings.h"

namespace markat::labels {

struct LabelAddress {
  long long recordNumber = 0;
  std::array<std::string, 5> lines;  // code page 437, as stored
};

struct PlacedLine {
  double xPt = 0, baselinePt = 0;  // from the sheet's top-left corner
  std::string text;
};

struct PlacedBar {
  double xPt = 0, topPt = 0;
  app::BarcodeKind kind = app::BarcodeKind::Postnet;
  std::string zipDigits;  // POSTNET's ZIP digits, or the Intelligent Mail barcode's routing code
  std::string tracking;   // the Intelligent Mail barcode's 20 digits (numberBarcodes gives them)
};

struct PlacedLabel {
  long long recordNumber = 0;
  int sheet = 0;        // from 0
  int labelOnSheet = 0;  // from 1, as --start counts
  Rect bounds;           // the label on the sheet
  double scale = 1;      // of the font's full size
  std::vector<PlacedLine> lines;
  std::optional<PlacedBar> bar;
};

struct LabelNote {
  enum class Kind { Shrunk, LinesLeftOut, WithoutBarcode };
  long long recordNumber = 0;
  Kind kind = Kind::Shrunk;
  std::string text;  // "drawn at 9 pt", "lines 4-5 left out", "printed without its bar code: ..."
};

struct LabelPlan {
  std::vector<PlacedLabel> labels;
  int sheets = 0;
  std::vector<LabelNote> notes;  // once per record, in the order of the labels
};

inline constexpr double kSmallestScale = 0.5;  // 6 pt

// The addresses, each copies times next to each other, from label startLabel (1 for the
// first) of the first sheet on. barCode: the kind the labels carry where they have room for
// it; none with the bar-code setting off.
LabelPlan planLabels(const LabelTemplate& t, const std::vector<LabelAddress>& addresses, int copies, int startLabel,
                     const LabelFont& font, std::optional<app::BarcodeKind> barCode);

// The bar code labels carry with the bar-code setting and the mailing file: none with the
// setting off or a field of an Intelligent Mail setting missing (barcodeProblem says which).
std::optional<app::BarcodeKind> labelBarcode(bool barCodesOn, const app::ImbSettings& settings);

// How many labels carry an Intelligent Mail barcode: the serials the job takes.
std::uint64_t imbLabelCount(const LabelPlan& plan);

// Gives each Intelligent Mail barcode of the plan its tracking code, the next serial of the
// job's for each label and copy in order; without serials the labels print without one.
void numberBarcodes(LabelPlan& plan, const print::JobBarcodes& barcodes);

// The addresses of the record numbers (of records[n - 1]), in their order.
std::vector<LabelAddress> addressesOf(const std::vector<long long>& numbers, const std::vector<db::AddressRecord>& records);

// The bar code's size in points for the ZIP digits.
double barWidthPt(const std::string& zipDigits);
inline constexpr double kBarHeightPt = 20 * 72.0 / 150;
// The Intelligent Mail barcode's, whatever it carries.
double imbWidthPt();
double imbHeightPt();

}  // namespace markat::labels

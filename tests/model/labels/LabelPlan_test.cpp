// Where addresses go on the sheets: --start and --copies, shrinking to fit and leaving
// out what does not fit at the smallest size, bar codes kept or dropped, and the bytes of
// the job for a PCL printer.
#include <gtest/gtest.h>

#include "model/labels/LabelJob.h"
#include "model/labels/LabelPlan.h"
#include "model/labels/TemplateCatalogue.h"
#include "model/imb/ImbEncoder.h"
#include "model/print/ByteSink.h"
#include "model/print/ImbBlock.h"
#include "model/render/PclReader.h"
#include "support/CaseLabel.h"

namespace markat::labels {
namespace {

// A sheet of nx by ny rectangular labels of w by h inches on US Letter, a 1/16 in margin.
LabelTemplate sheetOf(int nx, int ny, double wIn, double hIn) {
  LabelTemplate t;
  t.brand = "Test";
  t.part = std::to_string(nx) + "x" + std::to_string(ny);
  t.paper = {"US-Letter", "US Letter", 612, 792};
  t.frame.widthPt = wIn * 72;
  t.frame.heightPt = hIn * 72;
  // The first label's corner lies at 18 pt, 36 pt. Columns step by the width plus 9 pt and rows by
  // the height alone, so rows touch: labels 2.5 in wide start at 18, 207 and 396 pt.
  t.layouts.push_back({nx, ny, 0.25 * 72, 0.5 * 72, wIn * 72 + 9, hIn * 72});
  return t;
}

LabelAddress address(long long number, std::array<std::string, 5> lines) {
  LabelAddress a;
  a.recordNumber = number;
  a.lines = std::move(lines);
  return a;
}

// The longest line has 20 characters, which the width sums below rest on. The two empty lines at
// the end take no room, so this address counts as three lines.
const std::array<std::string, 5> kThreeLines = {"JANE DOE", "1 MAIN ST", "SPRINGFIELD IL 62704", "", ""};

// Record numbers run from 1 in list order; LabelSlots works out the expected number from a label's
// place in the plan and needs that.
std::vector<LabelAddress> addresses(int count) {
  std::vector<LabelAddress> list;
  for (int i = 1; i <= count; ++i) list.push_back(address(i, kThreeLines));
  return list;
}

struct SlotCase {
  const char* label;
  // start counts from 1 like firstLabel and lastLabel, but firstSheet and lastSheet count from 0:
  // a lastSheet of 8 goes with 9 sheets.
  int records, copies, start;
  // the sheet and label of the first and last label, and the sheets
  int firstSheet, firstLabel, lastSheet, lastLabel, sheets;
};

class LabelSlots : public testing::TestWithParam<SlotCase> {};

TEST_P(LabelSlots, FollowStartAndCopies) {
  const SlotCase& c = GetParam();
  LabelPlan plan = planLabels(sheetOf(3, 10, 2.5, 1), addresses(c.records), c.copies, c.start, labelFontOf("C"), std::nullopt);
  ASSERT_EQ(plan.labels.size(), static_cast<std::size_t>(c.records * c.copies));
  EXPECT_EQ(plan.labels.front().sheet, c.firstSheet);
  EXPECT_EQ(plan.labels.front().labelOnSheet, c.firstLabel);
  EXPECT_EQ(plan.labels.back().sheet, c.lastSheet);
  EXPECT_EQ(plan.labels.back().labelOnSheet, c.lastLabel);
  EXPECT_EQ(plan.sheets, c.sheets);
  // Copies of one record lie next to each other.
  for (std::size_t i = 0; i < plan.labels.size(); ++i)
    EXPECT_EQ(plan.labels[i].recordNumber, static_cast<long long>(i / static_cast<std::size_t>(c.copies)) + 1);
}

// A sheet holds 30. In copies_and_start, 5 records of 4 copies make 20 labels; from label 28 on,
// three go on sheet 0 and the other 17 on sheet 1.
INSTANTIATE_TEST_SUITE_P(Sheets, LabelSlots,
                         testing::Values(SlotCase{"one", 1, 1, 1, 0, 1, 0, 1, 1},
                                         SlotCase{"full_sheet", 30, 1, 1, 0, 1, 0, 30, 1},
                                         SlotCase{"one_over", 31, 1, 1, 0, 1, 1, 1, 2},
                                         SlotCase{"250_make_9_sheets", 250, 1, 1, 0, 1, 8, 10, 9},
                                         SlotCase{"start_7", 48, 1, 7, 0, 7, 1, 24, 2},
                                         SlotCase{"start_30", 2, 1, 30, 0, 30, 1, 1, 2},
                                         SlotCase{"copies_3", 11, 3, 1, 0, 1, 1, 3, 2},
                                         SlotCase{"copies_and_start", 5, 4, 28, 0, 28, 1, 17, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LabelPlacement, TheBlockIsCentredInTheInnerRectangleLeftAligned) {
  LabelTemplate t = sheetOf(3, 10, 2.5, 1);
  LabelPlan plan = planLabels(t, addresses(1), 1, 2, labelFontOf("C"), std::nullopt);
  const PlacedLabel& label = plan.labels[0];
  ASSERT_EQ(label.lines.size(), 3u);
  EXPECT_DOUBLE_EQ(label.scale, 1);
  const double innerX = 0.25 * 72 + 2.5 * 72 + 9 + 4.5;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(label.lines[i].xPt, innerX);
    EXPECT_DOUBLE_EQ(label.lines[i].baselinePt - label.lines[0].baselinePt, 12.0 * static_cast<double>(i));
  }
  // Three lines of 12 pt in an inner height of 63 pt: 13.5 pt above and below.
  EXPECT_DOUBLE_EQ(label.lines[0].baselinePt, 36 + 4.5 + 13.5 + 9);
  EXPECT_TRUE(plan.notes.empty());
}

// scale is the factor on the 12 pt size, so 0.5 is the 6 pt floor. linesKept counts the lines
// placed; an empty line is neither counted nor noted as left out.
struct FitCase {
  const char* label;
  double wIn, hIn;
  std::array<std::string, 5> lines;
  double scale;
  std::size_t linesKept;
  std::vector<std::string> notes;
};

class LabelFitting : public testing::TestWithParam<FitCase> {};

TEST_P(LabelFitting, ShrinksInProportionThenLeavesOutWhatDoesNotFit) {
  const FitCase& c = GetParam();
  LabelPlan plan = planLabels(sheetOf(1, 1, c.wIn, c.hIn), {address(12, c.lines)}, 1, 1, labelFontOf("C"), std::nullopt);
  ASSERT_EQ(plan.labels.size(), 1u);
  EXPECT_DOUBLE_EQ(plan.labels[0].scale, c.scale);
  EXPECT_EQ(plan.labels[0].lines.size(), c.linesKept);
  std::vector<std::string> notes;
  for (const LabelNote& note : plan.notes) {
    EXPECT_EQ(note.recordNumber, 12);
    notes.push_back(note.text);
  }
  EXPECT_EQ(notes, c.notes);
  for (const PlacedLine& line : plan.labels[0].lines)
    EXPECT_LE(lineWidthPt(labelFontOf("C"), plan.labels[0].scale, line.text), c.wIn * 72 - 9 + 1e-9) << line.text;
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelFitting,
    testing::Values(
        FitCase{"fits", 3, 1, kThreeLines, 1, 3, {}},
        // 20 characters at 10 cpi are 2 in; 1.5 in less the margins holds them at 12 * 99/144 pt,
        // 8.25 pt, or 20.6 dots of 1/300 in a character: 20 dots, 8 pt.
        FitCase{"too_narrow", 1.5, 1, kThreeLines, 8.0 / 12, 3, {"drawn at 8 pt"}},
        // Five lines of 12 pt in 27 pt: 5.4 pt a line is below 6 pt; four lines fit at 6 pt.
        FitCase{"too_low", 3, 0.5, {"A", "B", "C", "D", "E"}, 0.5, 4, {"drawn at 6 pt", "line 5 left out (the label is too small)"}},
        FitCase{"line_too_long",
                1,
                1,
                {"JANE DOE", "A VERY LONG STREET NAME 12345", "", "X", ""},
                0.5,
                2,
                {"drawn at 6 pt", "line 2 left out (the label is too small)"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct BarCase {
  const char* label;
  double wIn, hIn;
  std::string lastLine;
  bool bar;
  const char* note;  // empty: none
  app::BarcodeKind kind = app::BarcodeKind::Postnet;
};

class LabelBarCodes : public testing::TestWithParam<BarCase> {};

TEST_P(LabelBarCodes, GoAboveTheFirstLineWhereTheyFit) {
  const BarCase& c = GetParam();
  LabelPlan plan = planLabels(sheetOf(1, 1, c.wIn, c.hIn), {address(3, {"JANE DOE", "1 MAIN ST", c.lastLine, "", ""})},
                              1, 1, labelFontOf("C"), c.kind);
  ASSERT_EQ(plan.labels.size(), 1u);
  const PlacedLabel& label = plan.labels[0];
  EXPECT_EQ(label.bar.has_value(), c.bar);
  if (label.bar) {
    EXPECT_EQ(label.bar->kind, c.kind);
    const double height = c.kind == app::BarcodeKind::Imb ? imbHeightPt() : kBarHeightPt;
    EXPECT_LT(label.bar->topPt + height, label.lines[0].baselinePt - 9);
    EXPECT_DOUBLE_EQ(label.bar->xPt, label.lines[0].xPt + 9);
  }
  std::string notes;
  for (const LabelNote& note : plan.notes) notes += note.text;
  EXPECT_EQ(notes, c.note);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelBarCodes,
    testing::Values(BarCase{"zip5_on_5160", 2.625, 1, "SPRINGFIELD IL 62704", true, ""},
                    BarCase{"zip9_too_narrow_on_5160", 2.625, 1, "SPRINGFIELD IL 62704-1234", false,
                            "printed without its bar code (the label is too narrow for it)"},
                    BarCase{"zip9_on_4in", 4, 2, "SPRINGFIELD IL 62704-1234", true, ""},
                    BarCase{"too_low", 4, 0.7, "SPRINGFIELD IL 62704", false,
                            "printed without its bar code (the label is too low for it)"},
                    BarCase{"no_zip", 4, 2, "LONDON", false, ""},
                    // The Intelligent Mail barcode is 2.9 in long: 5160's 2.5 in cannot take it.
                    BarCase{"imb_too_narrow_on_5160", 2.625, 1, "SPRINGFIELD IL 62704", false,
                            "printed without its bar code (the label is too narrow for it)", app::BarcodeKind::Imb},
                    BarCase{"imb_on_4in", 4, 2, "SPRINGFIELD IL 62704-1234", true, "", app::BarcodeKind::Imb},
                    BarCase{"imb_no_zip", 4, 2, "LONDON", false, "", app::BarcodeKind::Imb}),
    [](const auto& info) { return std::string(info.param.label); });

// The job read back as a printer reads it: each line on its sheet at its point, on the
// template's paper, in the settings' face and size.
TEST(LabelJobBytes, PrintEachLineWhereThePlanPutIt) {
  LabelTemplate t = sheetOf(2, 2, 3, 0.5);
  std::vector<LabelAddress> list = addresses(4);
  list[1].lines = {"A", "B", "C", "D", "E"};  // shrinks to 6 pt, one line left out
  LabelJobOptions options{labelFontOf("T"), false};
  LabelPlan plan = planLabels(t, list, 1, 2, options.font, std::nullopt);
  print::StringSink sink;
  std::vector<int> sheetsDone;
  writeLabelJob(plan, t, options, sink, [&](int sheet) { sheetsDone.push_back(sheet); });
  EXPECT_EQ(sheetsDone, (std::vector<int>{0, 1}));

  std::vector<render::Job> jobs = render::readPcl(sink.bytes());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].kind, render::JobKind::Labels);
  EXPECT_TRUE(jobs[0].skipped.empty());
  ASSERT_EQ(jobs[0].pages.size(), 2u);
  for (const PlacedLabel& label : plan.labels)
    for (const PlacedLine& line : label.lines) {
      const render::Page& page = jobs[0].pages[static_cast<std::size_t>(label.sheet)];
      auto found = std::find_if(page.texts.begin(), page.texts.end(), [&](const render::TextRun& run) {
        return std::abs(run.xIn * 72 - line.xPt) < 0.01 && std::abs(run.yIn * 72 - line.baselinePt) < 0.01;
      });
      ASSERT_NE(found, page.texts.end()) << line.text;
      EXPECT_EQ(found->text, line.text);
      EXPECT_EQ(found->face, "times");
      EXPECT_DOUBLE_EQ(found->sizePt, 12 * label.scale);
    }
  EXPECT_EQ(jobs[0].pages[0].size.name, "letter");
}

// Every label and every copy takes the next serial, in the order of the labels; a label
// without a bar code takes none.
TEST(LabelJobBytes, EachIntelligentMailBarcodeCarriesTheNextSerial) {
  LabelTemplate t = sheetOf(2, 2, 4, 2);
  std::vector<LabelAddress> list = addresses(3);
  list[1].lines = {"JANE DOE", "1 MAIN ST", "LONDON", "", ""};  // no ZIP
  list[2].lines[2] = "SPRINGFIELD IL 62704-1234";
  LabelPlan plan = planLabels(t, list, 2, 1, labelFontOf("C"), app::BarcodeKind::Imb);
  ASSERT_EQ(imbLabelCount(plan), 4u);
  print::JobBarcodes barcodes;
  barcodes.kind = app::BarcodeKind::Imb;
  barcodes.serials = app::ImbSerialRange{"01234567094", 41, 1000000000, 9, false};
  numberBarcodes(plan, barcodes);
  const std::vector<std::string> trackings{"01234567094000000041", "01234567094000000042", "",
                                           "", "01234567094000000043", "01234567094000000044"};
  ASSERT_EQ(plan.labels.size(), trackings.size());
  print::StringSink sink;
  writeLabelJob(plan, t, {labelFontOf("C"), false}, sink);
  std::size_t from = 0;
  for (std::size_t i = 0; i < plan.labels.size(); ++i) {
    const PlacedLabel& label = plan.labels[i];
    EXPECT_EQ(label.bar ? label.bar->tracking : "", trackings[i]) << "label " << i;
    if (!label.bar) continue;
    const std::string bars = print::imbRasterGraphic(imb::encodeImb(trackings[i], label.bar->zipDigits));
    from = sink.bytes().find(bars, from);
    EXPECT_NE(from, std::string::npos) << "label " << i;
  }
  std::vector<render::Job> jobs = render::readPcl(sink.bytes());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].skipped.empty());
  ASSERT_FALSE(jobs[0].pages[0].rasters.empty());
  EXPECT_EQ(jobs[0].pages[0].rasters[0].dotsPerInch, 300);

  // Without the job's serials (a field of the mailing file missing) no label carries one.
  LabelPlan unnumbered = planLabels(t, list, 1, 1, labelFontOf("C"), app::BarcodeKind::Imb);
  numberBarcodes(unnumbered, print::JobBarcodes{app::BarcodeKind::Imb, std::nullopt});
  for (const PlacedLabel& label : unnumbered.labels) EXPECT_FALSE(label.bar.has_value());
}

TEST(LabelJobBytes, ControlBytesOfARecordPrintAsBlanks) {
  LabelTemplate t = sheetOf(1, 1, 3, 1);
  LabelPlan plan = planLabels(t, {address(1, {"JANE\x1b" "E DOE", "1 MAIN\fST", "", "", ""})}, 1, 1, labelFontOf("C"),
                              std::nullopt);
  print::StringSink sink;
  writeLabelJob(plan, t, {labelFontOf("C"), false}, sink);
  std::vector<render::Job> jobs = render::readPcl(sink.bytes());
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  ASSERT_EQ(jobs[0].pages[0].texts.size(), 2u);
  EXPECT_EQ(jobs[0].pages[0].texts[0].text, "JANE E DOE");
  EXPECT_EQ(jobs[0].pages[0].texts[1].text, "1 MAIN ST");
}

// --outline: each label's box as four grey rules, the top and the left from its corner and
// the right and the bottom inside it; drawn with the shape known, one outline a label in
// their place, its corners those of the template.
TEST(LabelJobBytes, OutlinesRuleEachLabelsBoxAndTakeTheLabelsShapeWhereItIsKnown) {
  LabelTemplate t = sheetOf(2, 2, 3, 1);
  t.frame.roundPt = 4.5;
  LabelPlan plan = planLabels(t, addresses(3), 1, 2, labelFontOf("C"), std::nullopt);
  print::StringSink sink;
  writeLabelJob(plan, t, {labelFontOf("C"), false, true}, sink);
  std::vector<render::Job> jobs = render::readPcl(sink.bytes());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].skipped.empty());
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  const std::vector<render::Rule>& rules = jobs[0].pages[0].rules;
  ASSERT_EQ(rules.size(), 4 * plan.labels.size());
  constexpr double kDot = 1.0 / 300, kLine = 2 * kDot;
  for (std::size_t i = 0; i < plan.labels.size(); ++i) {
    const Rect& box = plan.labels[i].bounds;
    const double x = box.x / 72, y = box.y / 72, w = box.width / 72, h = box.height / 72;
    const double expected[4][4] = {
        {x, y, w, kLine}, {x, y, kLine, h}, {x + w - kLine, y, kLine, h}, {x, y + h - kLine, w, kLine}};
    for (int k = 0; k < 4; ++k) {
      const render::Rule& rule = rules[4 * i + static_cast<std::size_t>(k)];
      EXPECT_NEAR(rule.xIn, expected[k][0], kDot / 2) << "label " << i << " rule " << k;
      EXPECT_NEAR(rule.yIn, expected[k][1], kDot / 2) << "label " << i << " rule " << k;
      EXPECT_NEAR(rule.widthIn, expected[k][2], kDot / 2) << "label " << i << " rule " << k;
      EXPECT_NEAR(rule.heightIn, expected[k][3], kDot / 2) << "label " << i << " rule " << k;
      EXPECT_DOUBLE_EQ(rule.grey, 0.5);
      EXPECT_DOUBLE_EQ(rule.clipLeftIn, 0);
      EXPECT_DOUBLE_EQ(rule.clipRightIn, 8);
    }
  }

  render::PageOptions shaped;
  shaped.labelOutline = labelOutline(t);
  const render::Page page = render::readPcl(sink.bytes(), shaped).at(0).pages.at(0);
  EXPECT_TRUE(page.rules.empty());
  ASSERT_EQ(page.outlines.size(), plan.labels.size());
  for (std::size_t i = 0; i < plan.labels.size(); ++i) {
    EXPECT_NEAR(page.outlines[i].xIn, plan.labels[i].bounds.x / 72, kDot / 2);
    EXPECT_NEAR(page.outlines[i].yIn, plan.labels[i].bounds.y / 72, kDot / 2);
    EXPECT_DOUBLE_EQ(page.outlines[i].shape.cornerXIn, 4.5 / 72);
    EXPECT_DOUBLE_EQ(page.outlines[i].shape.widthIn, 3);
    EXPECT_NEAR(page.outlines[i].lineIn, kLine, 1e-9);
  }
  // Without the option, no rule.
  print::StringSink plain;
  writeLabelJob(plan, t, {labelFontOf("C"), false, false}, plain);
  EXPECT_TRUE(render::readPcl(plain.bytes()).at(0).pages.at(0).rules.empty());
}

struct ShapeCase {
  const char* label;
  LabelFrame frame;
  render::LabelOutline outline;
};

class LabelOutlines : public testing::TestWithParam<ShapeCase> {};

TEST_P(LabelOutlines, AreTheTemplatesShape) {
  LabelTemplate t;
  t.frame = GetParam().frame;
  const render::LabelOutline o = labelOutline(t), expected = GetParam().outline;
  EXPECT_DOUBLE_EQ(o.widthIn, expected.widthIn);
  EXPECT_DOUBLE_EQ(o.heightIn, expected.heightIn);
  EXPECT_DOUBLE_EQ(o.cornerXIn, expected.cornerXIn);
  EXPECT_DOUBLE_EQ(o.cornerYIn, expected.cornerYIn);
  EXPECT_DOUBLE_EQ(o.cdRadiusIn, expected.cdRadiusIn);
  EXPECT_DOUBLE_EQ(o.holeIn, expected.holeIn);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LabelOutlines,
    testing::Values(ShapeCase{"rectangle", {LabelShape::Rectangle, 144, 72, 9, 0, 0}, {2, 1, 0.125, 0.125, 0, 0}},
                    ShapeCase{"round", {LabelShape::Round, 0, 0, 0, 36, 0}, {1, 1, 0.5, 0.5, 0, 0}},
                    ShapeCase{"ellipse", {LabelShape::Ellipse, 144, 72, 0, 0, 0}, {2, 1, 1, 0.5, 0, 0}},
                    ShapeCase{"cd", {LabelShape::Cd, 0, 0, 0, 72, 18}, {2, 2, 0, 0, 1, 0.25}},
                    ShapeCase{"cd_on_a_card", {LabelShape::Cd, 144, 108, 0, 72, 18}, {2, 1.5, 0, 0, 1, 0.25}}),
    [](const auto& info) { return std::string(info.param.label); });

// A paper no PCL printer can be told of is told in the job language before the job, and the
// reader draws the sheet on it.
TEST(LabelJobBytes, APaperOfItsOwnIsToldInTheJobLanguage) {
  LabelTemplate t = sheetOf(1, 2, 3, 1);
  t.paper = {"Other", "Other", 5 * 72, 7 * 72};
  LabelPlan plan = planLabels(t, addresses(2), 1, 1, labelFontOf("C"), std::nullopt);
  print::StringSink sink;
  writeLabelJob(plan, t, {labelFontOf("C"), false}, sink);
  EXPECT_TRUE(sink.bytes().starts_with("\x1b%-12345X@PJL SET PAPER=CUSTOM\r\n@PJL SET PAPERWIDTH=3600\r\n"
                                       "@PJL SET PAPERLENGTH=5040\r\n@PJL ENTER LANGUAGE=PCL\r\n\x1b" "E"));
  EXPECT_TRUE(sink.bytes().ends_with("\f\x1b%-12345X"));
  std::vector<render::Job> jobs = render::readPcl(sink.bytes());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].kind, render::JobKind::Labels);
  EXPECT_TRUE(jobs[0].skipped.empty());
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  EXPECT_DOUBLE_EQ(jobs[0].pages[0].size.widthIn, 5);
  EXPECT_DOUBLE_EQ(jobs[0].pages[0].size.heightIn, 7);
  EXPECT_EQ(jobs[0].pages[0].size.ippMedia, "custom_markat_5x7in");
  ASSERT_EQ(jobs[0].pages[0].texts.size(), 6u);
  EXPECT_EQ(jobs[0].pages[0].texts[0].text, "JANE DOE");
  // Without the size told, the custom paper is not one the reader can draw on.
  const std::string untold = sink.bytes().substr(sink.bytes().find("\x1b" "E"));
  EXPECT_FALSE(render::readPcl(untold).at(0).skipped.empty());
}

// The printer prints nothing past its logical page, which a label job moves to the sheet's
// edge: 8 in from it on US Letter. A line that would reach past it is drawn smaller to end
// there; a label that starts past it takes no line.
TEST(LabelPlan, TextEndsWhereThePrinterStops) {
  LabelTemplate t = sheetOf(3, 1, 2.625, 1);
  t.layouts[0].x0Pt = 0.15625 * 72;
  t.layouts[0].dxPt = 2.78125 * 72;
  const std::array<std::string, 5> thirty = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "", "", "", ""};
  LabelPlan plan = planLabels(t, {address(1, thirty), address(2, thirty), address(3, thirty)}, 1, 1, labelFontOf("C"),
                              std::nullopt);
  ASSERT_EQ(plan.labels.size(), 3u);
  EXPECT_EQ(plan.labels[0].scale, plan.labels[1].scale);
  EXPECT_LT(plan.labels[2].scale, plan.labels[1].scale);
  const PlacedLine& last = plan.labels[2].lines.at(0);
  EXPECT_LE(last.xPt + lineWidthPt(labelFontOf("C"), plan.labels[2].scale, last.text), 8 * 72 + 1e-6);

  LabelTemplate far = sheetOf(1, 1, 1, 1);
  far.layouts[0].x0Pt = 8.1 * 72;
  LabelPlan past = planLabels(far, addresses(1), 1, 1, labelFontOf("C"), std::nullopt);
  EXPECT_TRUE(past.labels.at(0).lines.empty());
  ASSERT_FALSE(past.notes.empty());
  EXPECT_NE(past.notes.back().text.find("left out"), std::string::npos);
}

struct PaperCase {
  const char* id;
  std::optional<int> code;
};

class PclPapers : public testing::TestWithParam<PaperCase> {};

TEST_P(PclPapers, AreLetterA4AndLegalOnly) {
  // The name is empty and the size 1 by 1 for each case, so the code has to come from the id.
  EXPECT_EQ(pclPaperCode({GetParam().id, "", 1, 1}), GetParam().code);
}

// The ids pass through caseLabel because a gtest name takes only letters, digits and underscores,
// and US-Letter has a hyphen.
INSTANTIATE_TEST_SUITE_P(Papers, PclPapers,
                         testing::Values(PaperCase{"US-Letter", 2}, PaperCase{"A4", 26}, PaperCase{"US-Legal", 3},
                                         PaperCase{"A5", std::nullopt}, PaperCase{"Other", std::nullopt}),
                         [](const auto& info) { return test::caseLabel({info.param.id}); });

}  // namespace
}  // namespace markat::labels

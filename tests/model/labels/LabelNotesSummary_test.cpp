// The one line PRINT LABELS shows of what the command tells record by record: how many
// records of each kind, the first of them as the width leaves room for.
#include "model/labels/LabelNotesSummary.h"

#include <gtest/gtest.h>

#include "model/labels/LabelFont.h"

namespace markat::labels {
namespace {

using Kind = LabelNote::Kind;

// Notes of the kind for each record number.
std::vector<LabelNote> notesOf(Kind kind, std::initializer_list<long long> records) {
  std::vector<LabelNote> notes;
  for (long long n : records) notes.push_back({n, kind, "a note"});
  return notes;
}

std::vector<LabelNote> joined(std::vector<LabelNote> a, const std::vector<LabelNote>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct SummaryCase {
  const char* label;
  std::vector<LabelNote> notes;
  std::size_t width;
  std::string summary;
};

class LabelNotesSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(LabelNotesSummary, CountsEachKindAndNamesItsFirstRecords) {
  const SummaryCase& c = GetParam();
  const std::string summary = labelNotesSummary(c.notes, c.width);
  EXPECT_EQ(summary, c.summary);
  EXPECT_LE(summary.size(), c.width);
}

const std::vector<LabelNote> kEveryKind =
    joined(joined(notesOf(Kind::Shrunk, {4, 9}), notesOf(Kind::LinesLeftOut, {7})),
           notesOf(Kind::WithoutBarcode, {2, 5, 8, 11}));

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelNotesSummary,
    testing::Values(SummaryCase{"none", {}, 76, ""},
                    SummaryCase{"one_shrunk", notesOf(Kind::Shrunk, {12}), 76, "Records shrunk: 1 (12)"},
                    SummaryCase{"every_kind", kEveryKind, 76,
                                "Records shrunk: 2 (4, 9); lost lines: 1 (7); no bar code: 4 (2, 5, 8 ...)"},
                    // Fewer numbers, down to one of each kind, before the line is cut.
                    SummaryCase{"narrow", kEveryKind, 60, "Records shrunk: 2 (4 ...); lost lines: 1 (7); no bar code: 4"},
                    SummaryCase{"fewer_named", kEveryKind, 70,
                                "Records shrunk: 2 (4, 9); lost lines: 1 (7); no bar code: 4 (2, 5 ...)"},
                    SummaryCase{"one_named", kEveryKind, 68,
                                "Records shrunk: 2 (4 ...); lost lines: 1 (7); no bar code: 4 (2 ...)"},
                    // A record shrunk and clipped counts in both; notes are in label order.
                    SummaryCase{"both_kinds_of_a_record",
                                joined(notesOf(Kind::Shrunk, {30, 3}), notesOf(Kind::LinesLeftOut, {30})), 76,
                                "Records shrunk: 2 (30, 3); lost lines: 1 (30)"}),
    [](const auto& info) { return std::string(info.param.label); });

// The kinds as a plan gives them: a label too small for five lines shrinks and loses one,
// and has no room left for the bar code.
TEST(LabelNotesSummaryOfAPlan, TellsTheKindsThePlanNoted) {
  LabelTemplate t;
  t.paper = {"US-Letter", "US Letter", 612, 792};
  t.frame.widthPt = 1.5 * 72;
  t.frame.heightPt = 0.5 * 72;
  t.layouts.push_back({2, 1, 18, 36, 2 * 72, 36});
  LabelAddress small{5, {"A", "B", "C", "D", "SPRINGFIELD IL 62704"}};
  LabelAddress fits{6, {"JANE", "", "", "", ""}};
  LabelPlan plan = planLabels(t, {fits, small}, 1, 1, labelFontOf("C"), app::BarcodeKind::Postnet);
  EXPECT_EQ(labelNotesSummary(plan.notes, 76), "Records shrunk: 1 (5); lost lines: 1 (5); no bar code: 1 (5)");
}

}  // namespace
}  // namespace markat::labels

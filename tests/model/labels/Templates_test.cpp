// The label templates: lengths, the fixture files in the glabels format (copies and their
// chains, every unit, two Layouts, round, elliptical and CD labels, templates that cannot
// take an address), the user's own templates, and the installed database.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include "model/labels/LabelGeometry.h"
#include "model/labels/Length.h"
#include "model/labels/TemplateCatalogue.h"
#include "model/labels/TemplateFiles.h"
#include "model/labels/TemplateReader.h"
#include "support/CaseLabel.h"
#include "support/TempDir.h"

namespace markat::labels {
namespace {

// MARKAT_SOURCE_DIR is a macro, and wrapping it in a std::string makes the + a string
// concatenation. The tests read two levels of this directory: "installed" below it stands in for
// the installed database, and the directory itself serves as a user's own templates in
// UserTemplates.
const std::string kFixtures = std::string(MARKAT_SOURCE_DIR) + "/tests/model/labels/fixtures";

// Points in an inch, a millimetre and a centimetre: 72 points make an inch and 25.4 mm make an
// inch, so 63.5 mm is 2.5 in or 180 points. Expected values below are written in the unit that
// reads best and multiplied by one of these.
constexpr double kIn = 72, kMm = 72 / 25.4, kCm = 72 / 2.54;

struct LengthCase {
  const char* text;
  // In points; nullopt means the text must be refused, not read as zero.
  std::optional<double> points;
};

class TemplateLengths : public testing::TestWithParam<LengthCase> {};

TEST_P(TemplateLengths, ReadInPoints) {
  std::optional<double> read = parseLength(GetParam().text);
  // Fatal on purpose: past it both sides hold a value or neither does, so testing read alone is
  // enough to dereference both.
  ASSERT_EQ(read.has_value(), GetParam().points.has_value());
  if (read) {
    EXPECT_NEAR(*read, *GetParam().points, 1e-9);
  }
}

// A bare number counts as points, and blanks around the number and the unit are let through. The
// two overflow cases fail at different steps: 1e999 is already too large for a double, while 1e308
// is a finite number that overflows only when multiplied by 72 for inches.
INSTANTIATE_TEST_SUITE_P(Units, TemplateLengths,
                         testing::Values(LengthCase{"9pt", 9}, LengthCase{"2.625in", 2.625 * kIn},
                                         LengthCase{"63.5mm", 63.5 * kMm}, LengthCase{"2.5cm", 2.5 * kCm},
                                         LengthCase{"2pc", 24}, LengthCase{"5", 5}, LengthCase{" 1 in ", kIn},
                                         LengthCase{"", std::nullopt}, LengthCase{"in", std::nullopt},
                                         LengthCase{"wide", std::nullopt}, LengthCase{"1inch", std::nullopt},
                                         LengthCase{"nan", std::nullopt}, LengthCase{"1e999mm", std::nullopt},
                                         LengthCase{"1e308in", std::nullopt}),
                         [](const auto& info) { return test::spelled(info.param.text); });

// Loads the fixtures as the installed database, with files and a user directory on top when a test
// gives them. Callers keep the result in a named local for as long as they use the pointers they
// look up in it.
TemplateDatabase fixtureDatabase(std::vector<std::string> files = {}, std::string user = {}) {
  TemplateSources sources;
  sources.installedDirectory = kFixtures + "/installed";
  sources.userDirectory = std::move(user);
  sources.files = std::move(files);
  TemplateLoading loading = loadTemplates(sources);
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and so compiles only in
  // a function returning void.
  EXPECT_TRUE(loading.installedFound);
  // The move is needed to avoid a copy: a member of a local is not moved implicitly on return, as
  // the whole local would be.
  return std::move(loading.database);
}

struct Point {
  double x, y;
};

// What one fixture must come out as, with lengths in points. firstLabels may hold fewer corners
// than labels counts, but never more, since the test indexes the real list by it.
struct FixtureCase {
  const char* name;  // as --template takes it
  const char* description;
  const char* paper;
  double paperWidthPt, paperHeightPt;
  int labels;
  bool mail;
  Rect inner;                       // from the label's corner
  std::vector<Point> firstLabels;   // the first labels' corners, in the order they are filled
};

class FixtureTemplates : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTemplates, ReadAsTheirArithmeticSays) {
  const FixtureCase& c = GetParam();
  TemplateDatabase database = fixtureDatabase();
  const LabelTemplate* t = findTemplate(database, c.name);
  // The name may differ in case from the one in the fixture, as "acme 101" does. A missing
  // template must end the test here, because each line below dereferences t.
  ASSERT_NE(t, nullptr) << c.name;
  EXPECT_EQ(t->unusable, "");
  EXPECT_EQ(t->description, c.description);
  EXPECT_EQ(t->paper.name, c.paper);
  EXPECT_NEAR(t->paper.widthPt, c.paperWidthPt, 0.01);
  EXPECT_NEAR(t->paper.heightPt, c.paperHeightPt, 0.01);
  EXPECT_EQ(labelsPerSheet(*t), c.labels);
  EXPECT_EQ(t->mailCategory, c.mail);
  Rect inner = innerRectangle(*t);
  EXPECT_NEAR(inner.x, c.inner.x, 0.01);
  EXPECT_NEAR(inner.y, c.inner.y, 0.01);
  EXPECT_NEAR(inner.width, c.inner.width, 0.01);
  EXPECT_NEAR(inner.height, c.inner.height, 0.01);
  std::vector<Rect> labels = labelsOnSheet(*t);
  // Checks that the list of positions agrees with labelsPerSheet, and stops before the loop could
  // index past a shorter list.
  ASSERT_EQ(labels.size(), static_cast<std::size_t>(c.labels));
  for (std::size_t i = 0; i < c.firstLabels.size(); ++i) {
    EXPECT_NEAR(labels[i].x, c.firstLabels[i].x, 0.01) << "label " << i + 1;
    EXPECT_NEAR(labels[i].y, c.firstLabels[i].y, 0.01) << "label " << i + 1;
  }
}

// Side of the largest square in a circle 100 points across, about 70.71. For Acme R1 it sits
// centred in a 108 point label, so its corner is (108 - 70.71) / 2, about 18.64 points in from
// each side.
const double kRoundSide = 100 * std::sqrt(0.5);

// Labels fill a row before the next row starts. For Acme 100 the first corner is at 11.25, 36
// points, the next two follow in steps of 200.25 points, and the fourth is back at 11.25 with y at
// 108. The oval label is 144 by 72 points, and the largest rectangle in an ellipse takes the
// square root of one half of each, about 101.8 by 50.9.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureTemplates,
    testing::Values(
        FixtureCase{"Acme 100", "Address Labels", "US Letter", 612, 792, 30, true, {4.5, 4.5, 180, 63},
                    {{0.15625 * kIn, 0.5 * kIn}, {(0.15625 + 2.78125) * kIn, 0.5 * kIn},
                     {(0.15625 + 2 * 2.78125) * kIn, 0.5 * kIn}, {0.15625 * kIn, 1.5 * kIn}}},
        FixtureCase{"acme 101", "Address Labels", "US Letter", 612, 792, 30, true, {4.5, 4.5, 180, 63},
                    {{0.15625 * kIn, 0.5 * kIn}}},
        FixtureCase{"ACME 102", "Clear Labels", "US Letter", 612, 792, 30, true, {4.5, 4.5, 180, 63},
                    {{0.15625 * kIn, 0.5 * kIn}}},
        FixtureCase{"Acme l200", "Mini labels", "A4", 210 * kMm, 297 * kMm, 21, false,
                    {4.5, 4.5, 63.5 * kMm - 9, 38.1 * kMm - 9},
                    {{7.25 * kMm, 15.15 * kMm}, {73.25 * kMm, 15.15 * kMm}, {139.25 * kMm, 15.15 * kMm},
                     {7.25 * kMm, 53.25 * kMm}}},
        // Two Layouts: the row of two at 1 cm, then the column of two at 10 cm and 13 cm.
        FixtureCase{"Acme Big 300", "Two blocks", "Other", 480, 20 * kCm, 4, true, {0, 0, 6 * kCm, 2.5 * kCm},
                    {{1 * kCm, 1 * kCm}, {8 * kCm, 1 * kCm}, {1 * kCm, 10 * kCm}, {1 * kCm, 13 * kCm}}},
        FixtureCase{"Acme R1", "Round labels", "US Letter", 612, 792, 20, false,
                    {(108 - kRoundSide) / 2, (108 - kRoundSide) / 2, kRoundSide, kRoundSide}, {{36, 54}, {180, 54}}},
        FixtureCase{"Acme E1", "Oval labels", "A4", 210 * kMm, 297 * kMm, 4, false,
                    {72 - 72 * std::sqrt(0.5), 36 - 36 * std::sqrt(0.5), 144 * std::sqrt(0.5), 72 * std::sqrt(0.5)},
                    {{72, 72}, {288, 72}, {72, 216}}}),
    [](const auto& info) { return test::caseLabel({info.param.name}); });

// The largest rectangle above the hole: inside the printable circle, clear of the hole and
// its margin, and touching the circle at its top corners.
TEST(CdLabel, TextGoesAboveTheHoleInsideTheCircle) {
  TemplateDatabase database = fixtureDatabase();
  const LabelTemplate* t = findTemplate(database, "Acme CD1");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->unusable, "");
  // The margin shrinks the outer circle and widens the hole: 58.7 - 3.2 leaves a radius of 55.5
  // mm, and 20.6 + 3.2 keeps text 23.8 mm away from the centre.
  const double margin = 3.2 * kMm, radius = 58.7 * kMm - margin, hole = 20.6 * kMm + margin;
  Rect inner = innerRectangle(*t);
  ASSERT_GT(inner.width, 0);
  ASSERT_GT(inner.height, 0);
  // Rectangles are measured from the corner of the square around the disc, so the centre lies one
  // full outer radius in, without the margin taken off.
  const double centre = 58.7 * kMm;
  EXPECT_NEAR(inner.x + inner.width / 2, centre, 0.01);
  // y grows downwards, so the bottom edge may come no lower than 58.7 - 23.8 = 34.9 mm. The tiny
  // allowance is for rounding when the edge lies exactly on that limit.
  EXPECT_LE(inner.y + inner.height, centre - hole + 1e-9);
  // Half the width and the height of the top edge above the centre are the legs of a right
  // triangle whose hypotenuse runs from the centre to a top corner.
  EXPECT_NEAR(std::hypot(inner.width / 2, centre - inner.y), radius, 0.01);
  // A taller or a wider rectangle of the same kind holds less.
  EXPECT_GT(inner.width * inner.height, 2 * std::sqrt(radius * radius - hole * hole) * 1);
}

struct UnusableCase {
  const char* name;
  const char* reason;  // a part of the reason given
};

class UnusableTemplates : public testing::TestWithParam<UnusableCase> {};

// An unusable template stays in the database and can be found by name, with its reason on it, but
// matchingTemplates must leave it out. Comparing pointers tests for this very entry, not for one
// with an equal name.
TEST_P(UnusableTemplates, SayWhy) {
  TemplateDatabase database = fixtureDatabase();
  const LabelTemplate* t = findTemplate(database, GetParam().name);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->unusable.find(GetParam().reason), std::string::npos) << t->unusable;
  for (const LabelTemplate* listed : matchingTemplates(database, "")) EXPECT_NE(listed, t);
}

// Several reasons quote values that come from the fixtures, such as the text "wide" or the 2256
// mm, so a change to a fixture or to a message has to be matched here.
INSTANTIATE_TEST_SUITE_P(Fixtures, UnusableTemplates,
                         testing::Values(UnusableCase{"Acme ROLL", "no Layout"},
                                         UnusableCase{"Acme BAD", "width=\"wide\" is not a length"},
                                         UnusableCase{"Acme LOST", "a copy of Acme 999"},
                                         UnusableCase{"Acme HUGE", "more than 10000 labels a sheet"},
                                         UnusableCase{"Acme OFF", "its labels reach 2256 mm past the edge of its paper"},
                                         UnusableCase{"Acme PILE", "its labels lie on one another"},
                                         UnusableCase{"Acme VAST", "longer than a printer can be told of (45 in)"},
                                         UnusableCase{"Acme B5", "\"B5\" is not a known size"}),
                         [](const auto& info) { return test::caseLabel({info.param.name}); });

// The search text is found in the description whatever its case: "LABELS" matches "Address
// Labels", while Acme Big 300, described as "Two blocks", is absent. The names come back in their
// own spelling, hence "ACME 102" among the others.
TEST(TemplateSearch, ListsTheMailProductsFirstAndFindsAnyCase) {
  TemplateDatabase database = fixtureDatabase();
  std::vector<std::string> names;
  for (const LabelTemplate* t : matchingTemplates(database, "LABELS")) names.push_back(templateName(*t));
  EXPECT_EQ(names, (std::vector<std::string>{"Acme 100", "Acme 101", "ACME 102", "Acme CD1", "Acme E1", "Acme L200",
                                             "Acme R1"}));
  EXPECT_EQ(findTemplate(database, "Acme 5160"), nullptr);
  // A brand without a part names no template.
  EXPECT_EQ(findTemplate(database, "Acme"), nullptr);
  // The longest brand that begins the text: "Acme Big", not "Acme" with the part "Big 300".
  ASSERT_NE(findTemplate(database, "acme big 300"), nullptr);
  EXPECT_EQ(findTemplate(database, "acme big 300")->brand, "Acme Big");
}

// The user's Acme 100 has 4 labels where the installed one has 30, so the count tells which was
// taken. Acme 101 has 30 labels with the installed fixtures alone and 4 here, so a copy must be
// resolved against the winning template and not against the one from its own source.
TEST(UserTemplates, ComeBeforeTheInstalledOnesAndFilesBeforeThem) {
  TemplateDatabase database = fixtureDatabase({}, kFixtures);
  const LabelTemplate* own = findTemplate(database, "Acme 100");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->description, "My own 100");
  EXPECT_EQ(labelsPerSheet(*own), 4);
  // A copy of 100 takes the user's 100.
  EXPECT_EQ(labelsPerSheet(*findTemplate(database, "Acme 101")), 4);
}

TEST(TemplateFile, ThatIsNotWellFormedIsAProblemWithItsLine) {
  TemplateFileReading reading = readTemplateFile("<Glabels-templates>\n<Template brand=\"A\" part=\"1\">\n</Oops>",
                                                 "bad.template");
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_NE(reading.problems[0].find("bad.template line 3"), std::string::npos) << reading.problems[0];
}

// Neither a directory nor a device that never ends is read on into the memory.
TEST(TemplateFile, ThatIsADirectoryOrLargerThanAnyIsAProblemUnread) {
  test::TempDir dir;
  // Well formed, with 16 MB of blanks between the tags, so the tags alone carry it 39 bytes past
  // the limit and only its size can be the cause of the refusal.
  dir.write("large.template", "<Glabels-templates>" + std::string(16 << 20, ' ') + "</Glabels-templates>");
  TemplateSources sources;
  sources.installedDirectory = kFixtures + "/installed";
  // /dev/zero reports no useful size beforehand, so the limit has to hold on the bytes actually
  // read.
  sources.files = {dir.path(), dir.file("large.template"), "/dev/zero"};
  TemplateLoading loading = loadTemplates(sources);
  // Comparing the whole list also fixes the order, that of the files given, and shows that the
  // unusable fixtures add nothing here: their reasons stay on the templates.
  EXPECT_EQ(loading.database.problems,
            (std::vector<std::string>{dir.path() + ": it is a directory",
                                      dir.file("large.template") + ": it is larger than 16 MB, more than a file of "
                                                                   "templates holds",
                                      "/dev/zero: it is larger than 16 MB, more than a file of templates holds"}));
  EXPECT_EQ(loading.firstOfFiles, "");
}

// --- the installed database -------------------------------------------------------------------

bool installed() { return ::access((std::string(InstalledTemplateDirectory) + "/paper-sizes.xml").c_str(), R_OK) == 0; }

TEST(InstalledDatabase, EveryTemplateReadsOrSaysWhyNot) {
  if (!installed()) GTEST_SKIP() << TemplatePackage << " is not installed";
  TemplateLoading loading = loadTemplates({});
  EXPECT_TRUE(loading.installedFound);
  EXPECT_EQ(loading.database.problems, std::vector<std::string>{});
  std::size_t usable = 0;
  for (const LabelTemplate& t : loading.database.templates) {
    // Unusable entries are allowed and still count in the total below; only the usable ones must
    // have labels and room for text.
    if (!t.unusable.empty()) continue;
    ++usable;
    EXPECT_GT(labelsPerSheet(t), 0) << templateName(t);
    Rect inner = innerRectangle(t);
    EXPECT_GT(inner.width, 0) << templateName(t);
    EXPECT_GT(inner.height, 0) << templateName(t);
  }
  // Lower bounds and not exact counts, so a database that grows still passes while a reader that
  // drops or refuses many templates does not.
  EXPECT_GT(loading.database.templates.size(), 1700u);
  EXPECT_GT(usable, 1600u);
}

// Positions and steps are in inches, unlike FixtureCase, and the test multiplies them by 72.
struct ProductCase {
  const char* name;
  int labels;
  const char* paper;
  double x0In, y0In, dxIn, dyIn;  // the first label and the steps to the next in its row and column
  int perRow;
};

class InstalledProducts : public testing::TestWithParam<ProductCase> {};

TEST_P(InstalledProducts, LieWhereTheirTemplateSays) {
  if (!installed()) GTEST_SKIP() << TemplatePackage << " is not installed";
  const ProductCase& c = GetParam();
  TemplateLoading loading = loadTemplates({});
  const LabelTemplate* t = findTemplate(loading.database, c.name);
  ASSERT_NE(t, nullptr) << c.name;
  EXPECT_EQ(labelsPerSheet(*t), c.labels);
  EXPECT_EQ(t->paper.name, c.paper);
  std::vector<Rect> labels = labelsOnSheet(*t);
  EXPECT_NEAR(labels[0].x, c.x0In * kIn, 0.05);
  EXPECT_NEAR(labels[0].y, c.y0In * kIn, 0.05);
  EXPECT_NEAR(labels[1].x - labels[0].x, c.dxIn * kIn, 0.05);
  // With labels filled row by row, index perRow is the first label of the second row: for three in
  // a row, labels[3] lies below labels[0]. The equal x on the next line confirms that perRow is
  // right.
  EXPECT_NEAR(labels[static_cast<std::size_t>(c.perRow)].y - labels[0].y, c.dyIn * kIn, 0.05);
  EXPECT_NEAR(labels[static_cast<std::size_t>(c.perRow)].x, labels[0].x, 0.05);
}

// The figures for l7160 are known in points and divided by 72 to fit the inch fields: 187.2 / 72
// is a step of 2.6 in.
INSTANTIATE_TEST_SUITE_P(
    Products, InstalledProducts,
    testing::Values(ProductCase{"Avery 5160", 30, "US Letter", 0.15625, 0.5, 2.78125, 1, 3},
                    ProductCase{"avery l7160", 21, "A4", 21.2 / 72, 43.9 / 72, 187.2 / 72, 108.0 / 72, 3},
                    ProductCase{"Online Labels OL875", 30, "US Letter", 0.21975, 0.5, 2.7335, 1, 3},
                    ProductCase{"Avery 5163", 10, "US Letter", 0.1625, 0.5, 4.1875, 2, 2}),
    [](const auto& info) { return test::caseLabel({info.param.name}); });

}  // namespace
}  // namespace markat::labels

// Positions of the page model for known jobs, against the printer's geometry.
#include <gtest/gtest.h>

#include "model/render/FontFaces.h"
#include "model/render/PageSizes.h"
#include "model/render/PclReader.h"
#include "model/render/PclFixtures.h"

namespace markat::render {
namespace {

namespace pcl = test::pcl;
// Inches, for text positions: far less than a line (1/6) or a column at 10 cpi (1/10), so a slip
// of either fails. Raster edges are held to 1e-9 instead.
constexpr double kTol = 0.01;

// Matches a part of a run, since a run may hold more than the text sought. The pointer goes into
// the page, which must outlive it.
const TextRun* runWith(const Page& page, const std::string& text) {
  for (const TextRun& run : page.texts)
    if (run.text.find(text) != std::string::npos) return &run;
  return nullptr;
}

// The run that holds record r's first line and the x where that record starts.
std::pair<const TextRun*, double> recordOnPage(const Page& page, int r) {
  // Both records of a listing row can share a run, so the record's x is the run's start plus its
  // character offset divided by the pitch. That holds for fixed-pitch ASCII text.
  const std::string name = "NAME " + std::to_string(r);
  for (const TextRun& run : page.texts) {
    std::size_t at = run.text.find(name);
    while (at != std::string::npos) {
      std::size_t end = at + name.size();
      // The number must end here, or NAME 1 would be found inside NAME 10.
      if (end == run.text.size() || run.text[end] == ' ') return {&run, run.xIn + at / run.pitchCpi};
      at = run.text.find(name, at + 1);
    }
  }
  return {nullptr, 0};
}

// EXPECT_EQ does not stop the test, so an empty result yields an empty Job rather than an access
// past the vector's end.
Job onlyJob(const std::string& bytes, const PageOptions& options = {}) {
  std::vector<Job> jobs = readPcl(bytes, options);
  EXPECT_EQ(jobs.size(), 1u);
  return jobs.empty() ? Job{} : jobs[0];
}

// Starts inside out, so the first rectangle sets all four edges. A page without rasters leaves it
// that way.
struct Box {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};
Box barBox(const Page& page) {
  Box box;
  for (const RasterRect& r : page.rasters) {
    box.left = std::min(box.left, r.xIn());
    box.top = std::min(box.top, r.yIn());
    box.right = std::max(box.right, r.xIn() + r.widthIn());
    box.bottom = std::max(box.bottom, r.yIn() + r.heightIn());
  }
  return box;
}

TEST(PclReader, DefaultEnvelopePutsBarsAndLinesWhereThePrinterDoes) {
  Job job = onlyJob(pcl::envelope({}));
  EXPECT_EQ(job.kind, JobKind::Envelope);
  EXPECT_TRUE(job.skipped.empty());
  ASSERT_EQ(job.pages.size(), 1u);
  const Page& page = job.pages[0];
  EXPECT_DOUBLE_EQ(page.size.widthIn, 9.5);
  EXPECT_DOUBLE_EQ(page.size.heightIn, 4.125);
  Box bars = barBox(page);
  // The fixture sends 4.0 * 720 - 540 = 2340 decipoints, 3.25 in, and the page's origin lies 0.25
  // in from the left edge.
  EXPECT_NEAR(bars.left, 3.50, 1e-9);
  // 2.2 * 720 = 1584 decipoints is 2.2 in, counted from the top margin at 0.5 in.
  EXPECT_NEAR(bars.top, 2.70, 1e-9);
  EXPECT_NEAR(bars.bottom - bars.top, 20 / 150.0, 1e-9);
  EXPECT_NEAR(bars.right - bars.left, (31 * 7 + 2) / 150.0, 1e-9);  // 32 bars, 7 dots apart, 2 wide
  // Five digits and the check digit give 6 * 5 bars, plus two frame bars. A tall bar repeats the
  // same dots in all 20 rows and a short one in the lower ten, so either merges into one
  // rectangle.
  EXPECT_EQ(page.rasters.size(), 32u);                                // one rectangle per bar
  // The address: the baseline one line below the raster's end (2.70 + 20/150 + 1/6 = 3.00,
  // where gpcl6 puts it), then six lines per inch.
  const char* lines[] = {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"};
  for (int i = 0; i < 3; ++i) {
    const TextRun* run = runWith(page, lines[i]);
    ASSERT_NE(run, nullptr) << lines[i];
    EXPECT_NEAR(run->xIn, 3.50, kTol) << lines[i];
    EXPECT_NEAR(run->yIn, 3.0 + i / 6.0, kTol) << lines[i];
    EXPECT_EQ(run->face, "courier");
    EXPECT_DOUBLE_EQ(run->pitchCpi, 10);
  }
  // The return address: line 1 of the page empty (baseline 0.625), then lines 2 to 4.
  const char* back[] = {"JOHN DOE", "1 MAIN ST", "HOMETOWN NY 10001"};
  for (int i = 0; i < 3; ++i) {
    const TextRun* run = runWith(page, back[i]);
    ASSERT_NE(run, nullptr) << back[i];
    // A line that follows a CR LF without a horizontal move starts at the origin, 0.25 in.
    EXPECT_NEAR(run->xIn, 0.25, kTol);
    EXPECT_NEAR(run->yIn, 0.625 + (i + 1) / 6.0, kTol);
  }
}

TEST(PclReader, WithoutBarCodeTheFirstLineSitsOnTheTopMargin) {
  pcl::Envelope e;
  e.barCode = false;
  Job job = onlyJob(pcl::envelope(e));
  const Page& page = job.pages.at(0);
  EXPECT_TRUE(page.rasters.empty());
  // The vertical move places the baseline itself, at 0.5 + 2.2 in. With bars the same line would
  // sit at 3.00.
  EXPECT_NEAR(runWith(page, "JANE ROE")->yIn, 2.70, kTol);
  EXPECT_NEAR(runWith(page, "JANE ROE")->xIn, 3.50, kTol);
  EXPECT_NEAR(runWith(page, "12 ELM ST")->yIn, 2.70 + 1 / 6.0, kTol);
}

TEST(PclReader, SmallReturnAddressTakesTheSmallSizeAndTheAddressTheFullOne) {
  struct Case {
    char font;
    bool fixed;
    double smallPitch, smallSize;
  } cases[] = {{'C', true, 16.67, 120 / 16.67}, {'T', false, 0, 8}, {'P', false, 0, 9}, {'H', false, 0, 10},
               {'L', true, 24, 6},              {'R', true, 24, 5},  {'I', false, 0, 8}, {'G', true, 24, 6}};
  // A fixed face takes its size from the pitch, even where the command also names a height: L asks
  // for 24 cpi and 12 points and comes out at 144 / 24 = 6 points. A proportional face takes the
  // height as given.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.font));
    pcl::Envelope e;
    e.font = c.font;
    e.smallReturnAddress = true;
    const Page page = onlyJob(pcl::envelope(e)).pages.at(0);
    const TextRun* back = runWith(page, "JOHN DOE");
    const TextRun* front = runWith(page, "JANE ROE");
    ASSERT_TRUE(back && front);
    EXPECT_EQ(back->fixedPitch, c.fixed);
    if (c.fixed) {
      EXPECT_DOUBLE_EQ(back->pitchCpi, c.smallPitch);
    }
    EXPECT_NEAR(back->sizePt, c.smallSize, 1e-9);
    // The fixture selects the full font again before the address. Were that ignored, both sizes
    // would be equal.
    EXPECT_GT(front->sizePt, back->sizePt);
    // The smaller type leaves the line spacing at six lines per inch.
    EXPECT_NEAR(back->yIn, 0.625 + 1 / 6.0, kTol);
  }
}

TEST(PclReader, EachFontHasItsPitchOrItsHeight) {
  struct Case {
    char font;
    const char* face;
    bool fixed;
    double pitch, height;
  } cases[] = {{'C', "courier", true, 10, 12},         {'T', "times", false, 0, 12},
               {'P', "presentations", false, 0, 14},   {'H', "helvetica", false, 0, 12},
               {'L', "letter-gothic", true, 12, 12},   {'R', "prestige", true, 12, 10},
               {'I', "cg-times", false, 0, 12},        {'G', "letter-gothic", true, 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.font));
    pcl::Envelope e;
    e.font = c.font;
    const Page page = onlyJob(pcl::envelope(e)).pages.at(0);
    const TextRun* run = runWith(page, "JANE ROE");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->face, c.face);
    EXPECT_EQ(run->fixedPitch, c.fixed);
    // One character is 72 / pitch points wide. Divided by 0.6 em that gives 120 / pitch, by 0.5 em
    // 144 / pitch, so Courier at 10 cpi and Letter Gothic at 12 cpi are both 12 points.
    if (c.fixed) {
      EXPECT_DOUBLE_EQ(run->pitchCpi, c.pitch);
      // The em of a face 0.6 em wide, Letter Gothic's 0.5 em wide.
      EXPECT_NEAR(run->sizePt, (c.face == std::string("letter-gothic") ? 144 : 120) / c.pitch, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(run->sizePt, c.height);
    }
  }
  // The arguments are the typeface numbers that stand before the T in the font commands, such as
  // b3t for Courier.
  EXPECT_EQ(fontFaceOf(3).family, "Nimbus Mono PS");
  EXPECT_EQ(fontFaceOf(5).family, "Nimbus Roman");
  EXPECT_EQ(fontFaceOf(4101).family, "Nimbus Roman");
  EXPECT_EQ(fontFaceOf(4).family, "Nimbus Sans");
  EXPECT_EQ(fontFaceOf(6).family, "DejaVu Sans Mono");  // a sans-serif fixed face, as Letter Gothic is
  // A number without a face of its own falls back to Courier.
  EXPECT_EQ(fontFaceOf(999).key, "courier");
}

TEST(PclReader, FixedPitchRunsAdvanceByTheirPitch) {
  // Text after text on one line continues where the pitch puts it.
  std::string bytes = "\x1b" "E" "\x1b&a 0V" "\x1b(su0p12h12vsb6t2Q" "ABCD" "\x1b(s10V" "EF";
  // The job has no form feed, yet its page is still delivered. The copy is needed because the Job
  // is a temporary.
  const Page page = onlyJob(bytes).pages.at(0);
  // The font change in the middle of the line ends the first run.
  ASSERT_EQ(page.texts.size(), 2u);
  EXPECT_NEAR(page.texts[1].xIn - page.texts[0].xIn, 4 / 12.0, 1e-9);
}

TEST(PclReader, NegativeLeftMarginMovesLeftFromTheCursorAndStopsAtTheOrigin) {
  // "-180H" carries a sign: PCL moves relative to the cursor, at column 0 after the CR LF of
  // the return address, and no further left than the printable origin (gpcl6 agrees).
  pcl::Envelope e;
  // 0.5 * 720 - 540 = -180 decipoints, a quarter inch to the left.
  e.left = 0.5;
  const Page page = onlyJob(pcl::envelope(e)).pages.at(0);
  // Without the stop at the origin the bars would begin at 0.25 - 0.25 = 0.
  EXPECT_NEAR(barBox(page).left, 0.25, 1e-9);
  EXPECT_NEAR(runWith(page, "JANE ROE")->xIn, 0.25, kTol);
  EXPECT_NEAR(runWith(page, "12 ELM ST")->xIn, 0.25, kTol);
  // 0.75 is the origin itself.
  e.left = 0.75;
  // 0.75 * 720 - 540 = 0 is written with a blank instead of a sign, so this move is absolute.
  EXPECT_NEAR(runWith(onlyJob(pcl::envelope(e)).pages.at(0), "JANE ROE")->xIn, 0.25, kTol);
}

TEST(PclReader, LargeMarginsPlaceTheBlockFarRightAndLow) {
  pcl::Envelope e;
  e.left = 7.25;
  e.top = 3.0;
  e.barCode = false;
  const Page page = onlyJob(pcl::envelope(e)).pages.at(0);
  // 7.25 * 720 - 540 = 4680 decipoints, or 6.5 in, plus the origin's 0.25.
  EXPECT_NEAR(runWith(page, "JANE ROE")->xIn, 6.75, kTol);
  EXPECT_NEAR(runWith(page, "JANE ROE")->yIn, 3.5, kTol);
  EXPECT_NEAR(runWith(page, "12 ELM ST")->yIn, 3.5 + 1 / 6.0, kTol);
}

TEST(PclReader, ListingHasTwentyRecordsAPageAndTheFirstLineOfEachPageEmpty) {
  std::vector<Job> jobs = readPcl(pcl::listing(pcl::numberedRecords(45)));
  ASSERT_EQ(jobs.size(), 1u);
  const Job& job = jobs[0];
  EXPECT_EQ(job.kind, JobKind::Listing);
  EXPECT_TRUE(job.skipped.empty());
  // Twenty, twenty and five records. The CR LF that the listing writes after its form feed must
  // not open a fourth page.
  ASSERT_EQ(job.pages.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    const Page& page = job.pages[p];
    EXPECT_DOUBLE_EQ(page.size.widthIn, 8.5);
    EXPECT_DOUBLE_EQ(page.size.heightIn, 11.0);
    int first = static_cast<int>(p) * 20 + 1;
    int last = std::min(45, first + 19);
    for (int r = first; r <= last; ++r) {
      int row = (r - first) / 2;
      auto [run, x] = recordOnPage(page, r);
      ASSERT_NE(run, nullptr) << "record " << r << " on page " << p + 1;
      // Line 1 empty, then rows of six lines; record line 1 on page line 2 + 6 * row.
      EXPECT_NEAR(run->yIn, 0.625 + (1 + 6 * row) / 6.0, kTol) << r;
      // Odd records start at column 4. Even ones start at 4 + 30 + 10 = 44, after the padded left
      // record and the gap, at 10 cpi.
      EXPECT_NEAR(x, r % 2 ? 0.25 + 4 / 10.0 : 0.25 + 44 / 10.0, kTol) << r;
    }
    // The next record must not appear early. On the last page this asks for record 46, which the
    // job does not hold.
    EXPECT_EQ(recordOnPage(page, last + 1).first, nullptr);
  }
  // The tenth row's record line 3 is page line 58; line 60 is the last of the page.
  EXPECT_NEAR(recordOnPage(job.pages[0], 19).first->yIn, 0.625 + 55 / 6.0, kTol);
}

TEST(PclReader, TwentyRecordsGiveAFullPageAndTheBlankPageTheFormFeedEjects) {
  const Job job = readPcl(pcl::listing(pcl::numberedRecords(20))).at(0);
  ASSERT_EQ(job.pages.size(), 2u);
  EXPECT_EQ(job.pages[0].texts.size(), 30u);  // ten rows of three non-blank lines
  EXPECT_TRUE(job.pages[1].texts.empty());
  // A4's text length is 64 lines: record 21 begins on line 62 of the first page, and its
  // empty last lines go over to the second.
  const Job a4 = readPcl(pcl::listing(pcl::numberedRecords(21)), {defaultEnvelope(), *findPageSize(PageKind::Paper, "A4"), std::nullopt}).at(0);
  ASSERT_EQ(a4.pages.size(), 2u);
  EXPECT_NEAR(a4.pages[0].size.heightIn, 297 / 25.4, 1e-9);
  ASSERT_TRUE(runWith(a4.pages[0], "NAME 21"));
  EXPECT_NEAR(runWith(a4.pages[0], "NAME 21")->yIn, 0.625 + 61 / 6.0, kTol);
  EXPECT_TRUE(a4.pages[1].texts.empty());
}

TEST(PclReader, SymbolSetsAreThePrintersOwn) {
  // Each byte prints differently in the three symbol sets tried here, so a wrong table shows at
  // once. Expected text is UTF-8.
  const std::string bytes = "\x9b\xe0\xe2";
  auto textOf = [](const std::string& job) { return readPcl(job).at(0).pages.at(0).texts.at(0).text; };
  EXPECT_EQ(textOf("\x1b" "E" "\x1b(12U" + bytes + "\f"), "\u00f8\u00d3\u00d4");  // PC-850: ø Ó Ô
  EXPECT_EQ(textOf("\x1b" "E" "\x1b(10U" + bytes + "\f"), "\u00a2\u03b1\u0393");  // PC-8: ¢ α Γ
  EXPECT_EQ(textOf("\x1b" "E" + bytes + "\f"), "\u00a2\u03b1\u0393");              // after a reset: PC-8
  // The later command wins over the PC-850 one before it. Three bytes give two letters.
  EXPECT_EQ(textOf("\x1b" "E" "\x1b(12U" "\x1b(8U" + bytes + "\f"), "\u00c1\u00e3");  // Roman-8: 9B prints nothing
  // MRKPC8 in an envelope.
  pcl::Envelope e;
  e.pc8 = true;
  e.lines[0] = "M\x9b" "LLER";
  EXPECT_NE(runWith(readPcl(pcl::envelope(e)).at(0).pages.at(0), "M\u00f8LLER"), nullptr);
}

TEST(PclReader, UnknownEscapesAreSkippedCountedAndTheRestRendered) {
  pcl::Envelope e;
  std::string bytes = pcl::envelope(e);
  std::size_t at = bytes.find("JANE ROE");
  // The insertion point lies after the bars and the indent, just before the text. The 9 is a
  // separate literal because it is a hex digit and would join the escape.
  bytes.insert(at, "\x1b&k2G" "\x1b" "9" "\x1b(s3B");
  const Job job = onlyJob(bytes);
  ASSERT_EQ(job.skipped.size(), 3u);
  EXPECT_EQ(job.skipped[0].text, "&k2G");
  EXPECT_EQ(job.skipped[1].text, "9");
  EXPECT_EQ(job.skipped[2].text, "(s3B");
  // The offset counts from the start of the input and points at the ESC, which the recorded text
  // leaves out.
  EXPECT_EQ(job.skipped[0].offset, at);
  const Page& page = job.pages.at(0);
  // Skipped commands do not move the cursor, so the line stays where the default envelope has it.
  EXPECT_NEAR(runWith(page, "JANE ROE")->yIn, 3.0, kTol);
  EXPECT_NE(runWith(page, "ANYTOWN NY 12345"), nullptr);
  EXPECT_EQ(page.rasters.size(), 32u);
}

TEST(PclReader, AppendedJobsAreReadOneByOne) {
  pcl::Envelope a, b;
  b.lines = {"MARY MAJOR", "42 LAKE SHORE DRIVE", "SPRINGFIELD IL 62704-1234", "", ""};
  b.zip = "627041234";
  std::string bytes = pcl::envelope(a) + pcl::envelope(b) + pcl::listing(pcl::numberedRecords(3));
  std::vector<Job> jobs = readPcl(bytes, {*findPageSize(PageKind::Envelope, "dl"), defaultPaper(), std::nullopt});
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0].kind, JobKind::Envelope);
  EXPECT_EQ(jobs[1].kind, JobKind::Envelope);
  EXPECT_EQ(jobs[2].kind, JobKind::Listing);
  EXPECT_EQ(jobs[0].pages.at(0).size.name, "DL");
  EXPECT_EQ(jobs[1].pages.at(0).rasters.size(), 52u);
  EXPECT_NEAR(barBox(jobs[1].pages.at(0)).right - 3.5, (51 * 7 + 2) / 150.0, 1e-9);
  EXPECT_EQ(jobs[2].pages.size(), 1u);
}

// Rows that alternate between two patterns: every run of dots is a rectangle of one row,
// and the same dots two rows apart stay apart. A run the row below repeats grows instead.
// (The rows stay above the envelope's bottom, below which rows print nothing.)
TEST(PclReader, AlternatingRasterRowsGiveOneRectanglePerRunAndRowsThatRepeatMerge) {
  constexpr int kRows = 500;
  std::string bytes = "\x1b" "E" "\x1b&a100V" "\x1b*t150R" "\x1b*r1A";
  for (int row = 0; row < kRows; ++row)
    bytes += row % 2 == 0 ? std::string("\x1b*b3W\xAA\x0F\x80", 8) : std::string("\x1b*b3W\x55\xF0\x01", 8);
  bytes += std::string("\x1b*b2W\xFF\x00" "\x1b*b2W\xFF\x00" "\x1b*b2W\x0F\x00" "\x1b*rB", 25);
  const Job job = onlyJob(bytes);
  ASSERT_EQ(job.pages.size(), 1u);
  const std::vector<RasterRect>& rects = job.pages[0].rasters;
  // AA 0F 80: dots 0 2 4 6 and 12-16; 55 F0 01: dots 1 3 5, 7-11 and 23.
  ASSERT_EQ(rects.size(), kRows * 5 + 2u);
  const std::vector<std::pair<int, int>> even = {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {12, 5}};
  const std::vector<std::pair<int, int>> odd = {{1, 1}, {3, 1}, {5, 1}, {7, 5}, {23, 1}};
  std::size_t k = 0;
  for (int row = 0; row < kRows; ++row) {
    const auto& runs = row % 2 == 0 ? even : odd;
    ASSERT_LE(k + runs.size(), rects.size());
    for (auto [x, width] : runs) {
      SCOPED_TRACE("row " + std::to_string(row) + " dot " + std::to_string(x));
      const RasterRect& r = rects[k++];
      EXPECT_EQ(r.dotX, x);
      EXPECT_EQ(r.dotWidth, width);
      EXPECT_EQ(r.dotY, row);
      EXPECT_EQ(r.dotHeight, 1);
    }
  }
  // FF 00 twice: one rectangle two rows high; then 0F 00: dots 4-7 of the last row.
  EXPECT_EQ((std::vector<int>{rects[k].dotX, rects[k].dotY, rects[k].dotWidth, rects[k].dotHeight}),
            (std::vector<int>{0, kRows, 8, 2}));
  EXPECT_EQ((std::vector<int>{rects[k + 1].dotX, rects[k + 1].dotY, rects[k + 1].dotWidth, rects[k + 1].dotHeight}),
            (std::vector<int>{4, kRows + 2, 4, 1}));
}

TEST(PageSizes, OneTableOfEnvelopesAndPapersWithTheirMedia) {
  struct Case {
    PageKind kind;
    const char* name;
    double w, h;
    const char* media;
  } cases[] = {
      {PageKind::Envelope, "10", 9.5, 4.125, "na_number-10_4.125x9.5in"},
      {PageKind::Envelope, "9", 8.875, 3.875, "na_number-9_3.875x8.875in"},
      {PageKind::Envelope, "DL", 220 / 25.4, 110 / 25.4, "iso_dl_110x220mm"},
      {PageKind::Envelope, "c5", 229 / 25.4, 162 / 25.4, "iso_c5_162x229mm"},
      {PageKind::Envelope, "C6", 162 / 25.4, 114 / 25.4, "iso_c6_114x162mm"},
      {PageKind::Envelope, "monarch", 7.5, 3.875, "na_monarch_3.875x7.5in"},
      {PageKind::Envelope, "A7", 7.25, 5.25, "na_a7_5.25x7.25in"},
      {PageKind::Paper, "letter", 8.5, 11, "na_letter_8.5x11in"},
      {PageKind::Paper, "A4", 210 / 25.4, 297 / 25.4, "iso_a4_210x297mm"},
  };
  for (const Case& c : cases) {
    // Names match in either case, as c5 and monarch show.
    auto size = findPageSize(c.kind, c.name);
    ASSERT_TRUE(size) << c.name;
    EXPECT_NEAR(size->widthIn, c.w, 1e-9);
    EXPECT_NEAR(size->heightIn, c.h, 1e-9);
    // The media name puts the short side first, while an envelope's width is its long side: number
    // 10 is 9.5 wide but named 4.125x9.5.
    EXPECT_EQ(size->ippMedia, c.media);
  }
  // A name counts within its own kind, so letter is found as paper and not as an envelope.
  EXPECT_FALSE(findPageSize(PageKind::Envelope, "letter"));
  EXPECT_FALSE(findPageSize(PageKind::Paper, "B5"));
}

TEST(PclFixtures, BuildTheBytesTheSpecGives) {
  // The leading blank stands where a sign would make the move relative.
  EXPECT_EQ(pcl::pclNumber(2.2 * 720), " 1584");
  EXPECT_EQ(pcl::pclNumber(1.33 * 720), " 957.6");
  EXPECT_EQ(pcl::pclNumber(0.5 * 720 - 540), "-180");
  // The zero before the decimal point is dropped.
  EXPECT_EQ(pcl::pclNumber(0.75), " .75");
}

}  // namespace
}  // namespace markat::render

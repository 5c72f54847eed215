// The drawn pages: PNG bars read back into ZIP digits, searchable PDF text, PNG file names,
// the atomic PDF replace, the module through its C interface, and gpcl6 side by side.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "model/render/PclReader.h"
#include "model/render/PclFixtures.h"
#include "support/ShellOutput.h"
#include "model/render/RenderClient.h"
#include "support/InkImage.h"
#include "support/PrintedBytes.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::render {
namespace {

namespace pcl = test::pcl;
using test::Ink;
using test::readFile;
using test::readPgm;
using test::readPng;

// POSTNET read from pixels: the bars' columns, tall or short from their heights; then
// frame bars, five bars a digit (two tall), and the check digit.
std::string decodePostnet(const Ink& ink) {
  // A tall bar is a column of ink 2/15 in (40 pixels at 300 dpi) high; text strokes are shorter.
  std::vector<int> heights;  // per bar, left to right
  const int scale = ink.width / 950 > 0 ? ink.width / 950 : 1;  // pixels per 1/100 in
  int bottom = -1;
  for (int x = 0; x < ink.width && bottom < 0; ++x)
    for (int y = 0; y < ink.height; ++y) {
      if (!ink.at(x, y) || ink.at(x, y - 1)) continue;
      int h = 0;
      while (ink.at(x, y + h)) ++h;
      if (h * 100 >= 12 * scale * 100 / 1 && h <= 15 * scale) {
        bottom = y + h - 1;
        break;
      }
    }
  if (bottom < 0) return "no bars";
  for (int x = 0; x < ink.width; ++x) {
    if (!ink.at(x, bottom) || ink.at(x - 1, bottom)) continue;
    int h = 0;
    while (ink.at(x, bottom - h)) ++h;
    heights.push_back(h);
  }
  int tallest = 0;
  for (int h : heights) tallest = std::max(tallest, h);
  std::string bars;
  for (int h : heights) bars += h > tallest * 3 / 4 ? '1' : '0';
  if (bars.size() < 12 || bars.front() != '1' || bars.back() != '1' || (bars.size() - 2) % 5) return "bad frame " + bars;
  static const char* codes[10] = {"11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100"};
  std::string digits;
  for (std::size_t i = 1; i + 5 <= bars.size() - 1; i += 5) {
    std::string code = bars.substr(i, 5);
    int d = -1;
    for (int k = 0; k < 10; ++k)
      if (code == codes[k]) d = k;
    if (d < 0) return "bad digit " + code;
    digits += static_cast<char>('0' + d);
  }
  int sum = 0;
  for (char c : digits) sum += c - '0';
  if (sum % 10) return "bad check digit " + digits;
  return digits.substr(0, digits.size() - 1);
}

TEST(RenderOutput, PngBarsReadBackIntoTheZip) {
  test::TempDir dir;
  for (const char* zip : {"12345", "00000", "99999", "10001", "627041234", "123456789", "902101234"}) {
    SCOPED_TRACE(zip);
    pcl::Envelope e;
    e.zip = zip;
    e.lines[2] = std::string("ANYTOWN NY ") + zip;
    RenderReport report = renderToFile(pcl::envelope(e), OutputFormat::Png, dir.file("env.png"));
    ASSERT_TRUE(report.ok) << report.reason;
    ASSERT_EQ(report.filesWritten, std::vector<std::string>{dir.file("env.png")});
    Ink ink = readPng(dir.file("env.png"));
    EXPECT_EQ(ink.width, 2850);
    EXPECT_EQ(ink.height, 1238);
    EXPECT_EQ(decodePostnet(ink), zip);
  }
}

TEST(RenderOutput, PdfHoldsTheAddressAsText) {
  test::TempDir dir;
  pcl::Envelope e;
  e.font = 'T';
  RenderReport report = renderToFile(pcl::envelope(e), OutputFormat::Pdf, dir.file("env.pdf"));
  ASSERT_TRUE(report.ok) << report.reason;
  std::string text = test::shellOutput("pdftotext -layout " + dir.file("env.pdf") + " -");
  for (const char* line : {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "JOHN DOE", "HOMETOWN NY 10001"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
  std::string info = test::shellOutput("pdfinfo " + dir.file("env.pdf"));
  EXPECT_NE(info.find("684 x 297"), std::string::npos) << info;
  std::string fonts = test::shellOutput("pdffonts " + dir.file("env.pdf"));
  EXPECT_NE(fonts.find("NimbusRoman"), std::string::npos) << fonts;
}

TEST(RenderOutput, ListingPdfHasItsPagesAndAPngPerPage) {
  test::TempDir dir;
  std::string job = pcl::listing(pcl::numberedRecords(45));
  RenderReport pdf = renderToFile(job, OutputFormat::Pdf, dir.file("list.pdf"));
  ASSERT_TRUE(pdf.ok) << pdf.reason;
  EXPECT_EQ(pdf.pageCount, 3);
  std::string info = test::shellOutput("pdfinfo " + dir.file("list.pdf"));
  std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 3) << info;
  std::string text = test::shellOutput("pdftotext -f 3 -l 3 " + dir.file("list.pdf") + " -");
  EXPECT_NE(text.find("NAME 45"), std::string::npos) << text;
  RenderReport png = renderToFile(job, OutputFormat::Png, dir.file("env.png"), {{}, 100});
  ASSERT_TRUE(png.ok) << png.reason;
  EXPECT_EQ(png.filesWritten,
            (std::vector<std::string>{dir.file("env-1.png"), dir.file("env-2.png"), dir.file("env-3.png")}));
  EXPECT_FALSE(dir.exists("env.png"));
  EXPECT_EQ(readPng(dir.file("env-2.png")).width, 850);
  EXPECT_EQ(pngPagePath("a/b.c/page", 0, 2), "a/b.c/page-1");
  EXPECT_EQ(pngPagePath(".png", 1, 2), ".png-2");
  EXPECT_EQ(pngPagePath("x.png", 0, 1), "x.png");
}

// A job of fewer pages than the last one under the same name leaves none of the last one's.
TEST(RenderOutput, PngJobOfFewerPagesLeavesNoOldPageBehind) {
  test::TempDir dir;
  const RenderOptions options{{}, 50};
  ASSERT_TRUE(renderToFile(pcl::listing(pcl::numberedRecords(45)), OutputFormat::Png, dir.file("out.png"), options).ok);
  EXPECT_EQ(test::shellOutput("ls -A " + dir.path()), "out-1.png\nout-2.png\nout-3.png\n");
  RenderReport two = renderToFile(pcl::listing(pcl::numberedRecords(25)), OutputFormat::Png, dir.file("out.png"), options);
  ASSERT_TRUE(two.ok) << two.reason;
  EXPECT_EQ(two.filesWritten.size(), 2u);
  EXPECT_EQ(test::shellOutput("ls -A " + dir.path()), "out-1.png\nout-2.png\n");
  ASSERT_TRUE(renderToFile(pcl::envelope({}), OutputFormat::Png, dir.file("out.png"), options).ok);
  EXPECT_EQ(test::shellOutput("ls -A " + dir.path()), "out.png\n");
  ASSERT_TRUE(renderToFile(pcl::listing(pcl::numberedRecords(25)), OutputFormat::Png, dir.file("out.png"), options).ok);
  EXPECT_EQ(test::shellOutput("ls -A " + dir.path()), "out-1.png\nout-2.png\n");
  // Only the pages that follow on from the last written: another file stays.
  dir.write("out-4.png", "not a page of the last job");
  ASSERT_TRUE(renderToFile(pcl::envelope({}), OutputFormat::Png, dir.file("out.png"), options).ok);
  EXPECT_EQ(test::shellOutput("ls -A " + dir.path()), "out-4.png\nout.png\n");
}

TEST(RenderOutput, PdfReplacesTheLastOneWhole) {
  test::TempDir dir;
  pcl::Envelope first, second;
  second.lines[0] = "SECOND ENVELOPE";
  ASSERT_TRUE(renderToFile(pcl::envelope(first), OutputFormat::Pdf, dir.file("live.pdf")).ok);
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("live.pdf").c_str(), &before), 0);
  std::string old = readFile(dir.file("live.pdf"));
  // A reader holding the old file keeps it whole while the new one is renamed over it.
  std::ifstream held(dir.file("live.pdf"), std::ios::binary);
  ASSERT_TRUE(renderToFile(pcl::envelope(second), OutputFormat::Pdf, dir.file("live.pdf")).ok);
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("live.pdf").c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file, not rewritten in place
  std::ostringstream heldText;
  heldText << held.rdbuf();
  EXPECT_EQ(heldText.str(), old);
  EXPECT_NE(test::shellOutput("pdftotext " + dir.file("live.pdf") + " -").find("SECOND ENVELOPE"), std::string::npos);
  EXPECT_EQ(test::shellOutput("ls -A " + dir.path()), "live.pdf\n");  // no temporary file left
  // A directory that cannot be written: the system's reason, nothing thrown.
  RenderReport refused = renderToFile(pcl::envelope(first), OutputFormat::Pdf, dir.file("missing/x.pdf"));
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.reason.find("No such file or directory"), std::string::npos) << refused.reason;
}

TEST(RenderOutput, UnknownEscapeRendersTheRestAndSaysSo) {
  test::TempDir dir;
  std::string bytes = pcl::envelope({});
  bytes.insert(bytes.find("JANE ROE"), "\x1b&k2G");
  RenderReport report = renderToFile(bytes, OutputFormat::Pdf, dir.file("env.pdf"));
  ASSERT_TRUE(report.ok) << report.reason;
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped[0].text, "&k2G");
  EXPECT_NE(test::shellOutput("pdftotext " + dir.file("env.pdf") + " -").find("JANE ROE"), std::string::npos);
}

// Numbers of any length count as the largest value: a raster row of so many bytes takes
// 32767 of them, and the text and the job after it are read and drawn.
TEST(RenderOutput, HugeNumbersInEscapesCountAsTheLargestValue) {
  const std::string many(400, '9');
  std::string bytes = "\x1b" "E" "\x1b&a720V" "\x1b(s" + many + "T" "\x1b(s" + many + ".5H" "\x1b(s10H" "\x1b(s3T" +
                      "\x1b&a+" + many + "H" "\x1b&a-" + many + "V" "\x1b&a720V" "\x1b&a0H" "BEFORE" "\r\n" +
                      "\x1b*b 99999999999999999999W" + std::string(1, '\xFF') + std::string(32766, '\0') +
                      "AFTER" "\r\n" "\x1b" "E" "\x1b&a1440V" "NEXT JOB";
  std::vector<Job> jobs = readPcl(bytes);
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  const Page& page = jobs[0].pages[0];
  std::string texts;
  for (const TextRun& run : page.texts) texts += run.text + "|";
  EXPECT_EQ(texts, "BEFORE|AFTER|");
  ASSERT_EQ(page.rasters.size(), 1u);
  EXPECT_EQ(page.rasters[0].dotWidth, 8);
  ASSERT_EQ(jobs[1].pages.size(), 1u);
  EXPECT_EQ(jobs[1].pages[0].texts.at(0).text, "NEXT JOB");

  test::TempDir dir;
  RenderReport report = renderToFile(bytes, OutputFormat::Pdf, dir.file("huge.pdf"));
  ASSERT_TRUE(report.ok) << report.reason;
  std::string text = test::shellOutput("pdftotext " + dir.file("huge.pdf") + " -");
  for (const char* line : {"BEFORE", "AFTER", "NEXT JOB"}) EXPECT_NE(text.find(line), std::string::npos) << text;
}

// --- gpcl6 --------------------------------------------------------------------------------

bool haveGpcl6() { return ::access(MARKAT_GPCL6, X_OK) == 0; }

Ink gpcl6Page(const std::string& job, const test::TempDir& dir, const PageSize& size, int page = 1) {
  dir.write("job.prn", job);
  int w = static_cast<int>(size.widthIn * 300 + 0.5), h = static_cast<int>(size.heightIn * 300);
  std::string command = std::string(MARKAT_GPCL6) + " -q -sDEVICE=pgmraw -r300 -g" + std::to_string(w) + "x" +
                        std::to_string(h) + " -dNOPAUSE -dBATCH -sOutputFile=" + dir.file("page-%d.pgm") + " " +
                        dir.file("job.prn") + " 2>&1";
  test::shellOutput(command);
  return readPgm(dir.file("page-" + std::to_string(page) + ".pgm"));
}

// Every 300-dpi pixel the model's raster rectangles cover.
std::set<std::pair<int, int>> modelBarPixels(const Page& page) {
  std::set<std::pair<int, int>> pixels;
  for (const RasterRect& r : page.rasters) {
    int x0 = static_cast<int>(std::lround(r.xIn() * 300)), y0 = static_cast<int>(std::lround(r.yIn() * 300));
    for (int y = 0; y < r.dotHeight * 2; ++y)
      for (int x = 0; x < r.dotWidth * 2; ++x) pixels.insert({x0 + x, y0 + y});
  }
  return pixels;
}

// gpcl6's inked pixels in the rows of the model's bars (a band a little larger).
std::set<std::pair<int, int>> gpcl6BarPixels(const Ink& ink, const Page& page) {
  std::set<std::pair<int, int>> pixels;
  if (page.rasters.empty()) return pixels;
  double top = 1e9, bottom = 0;
  for (const RasterRect& r : page.rasters) {
    top = std::min(top, r.yIn());
    bottom = std::max(bottom, r.yIn() + r.heightIn());
  }
  for (int y = static_cast<int>(top * 300) - 3; y < static_cast<int>(bottom * 300) + 3; ++y)
    for (int x = 0; x < ink.width; ++x)
      if (ink.at(x, y)) pixels.insert({x, y});
  return pixels;
}

// The baseline and left edge of a line of capitals in gpcl6's page: the lowest inked row and
// the first inked column in a band from 0.15 in above to 0.02 in below the model's baseline.
bool gpcl6Line(const Ink& ink, const TextRun& run, double& baseline, double& left) {
  int top = static_cast<int>((run.yIn - 0.15) * 300), bottom = static_cast<int>((run.yIn + 0.02) * 300);
  int x0 = std::max(0, static_cast<int>((run.xIn - 0.1) * 300));
  int lowest = -1, first = ink.width;
  for (int y = top; y <= bottom; ++y)
    for (int x = x0; x < std::min(ink.width, x0 + 600); ++x)
      if (ink.at(x, y)) {
        lowest = std::max(lowest, y);
        first = std::min(first, x);
      }
  if (lowest < 0) return false;
  baseline = (lowest + 1) / 300.0;
  left = first / 300.0;
  return true;
}

struct Gpcl6Case {
  const char* name;
  std::string job;
};

std::vector<Gpcl6Case> gpcl6Cases() {
  std::vector<Gpcl6Case> cases;
  cases.push_back({"default", pcl::envelope({})});
  for (const pcl::FontRow& row : pcl::fontRows()) {
    pcl::Envelope e;
    e.font = row.code;
    e.smallReturnAddress = row.code == 'C' || row.code == 'T';
    cases.push_back({"font", pcl::envelope(e)});
  }
  pcl::Envelope nine;
  nine.zip = "627041234";
  nine.lines = {"MARY MAJOR", "42 LAKE SHORE DRIVE", "SPRINGFIELD IL 62704-1234", "", ""};
  cases.push_back({"zip+4", pcl::envelope(nine)});
  pcl::Envelope odd;
  odd.top = 1.33;
  odd.left = 2.9;
  cases.push_back({"margins 1.33/2.9", pcl::envelope(odd)});
  pcl::Envelope narrow;
  narrow.left = 0.5;
  cases.push_back({"negative margin", pcl::envelope(narrow)});
  pcl::Envelope wide;
  wide.left = 6.0;
  wide.top = 2.8;
  cases.push_back({"large margins", pcl::envelope(wide)});
  pcl::Envelope plain;
  plain.barCode = false;
  plain.printReturnAddress = false;
  plain.attention = "SALES";
  cases.push_back({"no bar code, attention", pcl::envelope(plain)});
  return cases;
}

void compareWithGpcl6(const std::string& job, const Page& page, const Ink& ink) {
  ASSERT_GT(ink.width, 0) << "gpcl6 drew nothing";
  EXPECT_EQ(gpcl6BarPixels(ink, page), modelBarPixels(page));
  for (const TextRun& run : page.texts) {
    double baseline = 0, left = 0;
    ASSERT_TRUE(gpcl6Line(ink, run, baseline, left)) << run.text;
    EXPECT_NEAR(baseline, run.yIn, 0.03) << run.text;
    EXPECT_NEAR(left, run.xIn, 0.03) << run.text;
  }
  (void)job;
}

TEST(RenderVersusGpcl6, BarsInTheSameDotsAndLinesWithinAThirtiethOfAnInch) {
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  test::TempDir dir;
  int index = 0;
  for (const Gpcl6Case& c : gpcl6Cases()) {
    SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(index++));
    Job job = readPcl(c.job).at(0);
    ASSERT_GE(job.pages.size(), 1u);
    for (std::size_t p = 0; p < job.pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      compareWithGpcl6(c.job, job.pages[p], gpcl6Page(c.job, dir, job.pages[p].size, static_cast<int>(p) + 1));
    }
    // gpcl6 ejects as many pages (a line feed past the page's end ejects it on both).
    EXPECT_FALSE(dir.exists("page-" + std::to_string(job.pages.size() + 1) + ".pgm"));
    for (std::size_t p = 1; p <= job.pages.size() + 1; ++p) ::unlink(dir.file("page-" + std::to_string(p) + ".pgm").c_str());
  }
}

class ListingPaper : public testing::TestWithParam<const char*> {};

// On either paper the listing breaks its pages where the printer does (on A4, after the
// 64th line: records 21 and 22 run across the first two pages).
TEST_P(ListingPaper, PagesMatchGpcl6OnThatPaper) {
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  test::TempDir dir;
  std::string job = pcl::listing(pcl::numberedRecords(25));
  Job model = readPcl(job, {defaultEnvelope(), *findPageSize(PageKind::Paper, GetParam()), std::nullopt}).at(0);
  ASSERT_EQ(model.pages.size(), 2u);
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p + 1);
    Ink ink = gpcl6Page(job, dir, model.pages[p].size, p + 1);
    ASSERT_GT(ink.width, 0);
    for (const TextRun& run : model.pages[p].texts) {
      double baseline = 0, left = 0;
      ASSERT_TRUE(gpcl6Line(ink, run, baseline, left)) << run.text;
      EXPECT_NEAR(baseline, run.yIn, 0.03) << run.text;
      EXPECT_NEAR(left, run.xIn, 0.03) << run.text;
    }
  }
  EXPECT_FALSE(dir.exists("page-3.pgm"));
}

INSTANTIATE_TEST_SUITE_P(RenderVersusGpcl6, ListingPaper, testing::Values("letter", "a4"),
                         [](const auto& info) { return std::string(info.param); });

// The top row and the last column inked in the band of a line of capitals.
struct LineInk {
  double top = 0, right = 0;
  bool found = false;
};
LineInk lineInk(const Ink& ink, const TextRun& run) {
  LineInk line;
  int top = static_cast<int>((run.yIn - 0.15) * 300), bottom = static_cast<int>((run.yIn + 0.02) * 300);
  int x0 = std::max(0, static_cast<int>((run.xIn - 0.1) * 300));
  int first = ink.height, last = -1;
  for (int y = std::max(0, top); y <= bottom && y < ink.height; ++y)
    for (int x = x0; x < ink.width; ++x)
      if (ink.at(x, y)) {
        first = std::min(first, y);
        last = std::max(last, x);
      }
  if (last < 0) return line;
  line = {first / 300.0, (last + 1) / 300.0, true};
  return line;
}

// Every font of the font menu but Presentations (gpcl6 has no such face) prints its address
// lines as tall and as long as the printer does.
TEST(RenderVersusGpcl6, EveryFontsLinesAreAsTallAndAsLongAsThePrintersOwn) {
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  test::TempDir dir;
  for (const pcl::FontRow& row : pcl::fontRows()) {
    if (row.code == 'P') continue;
    SCOPED_TRACE(std::string(1, row.code));
    pcl::Envelope e;
    e.font = row.code;
    e.barCode = false;
    e.printReturnAddress = false;
    const std::string job = pcl::envelope(e);
    const Page page = readPcl(job).at(0).pages.at(0);
    ASSERT_TRUE(renderToFile(job, OutputFormat::Png, dir.file("ours.png")).ok);
    const Ink ours = readPng(dir.file("ours.png"));
    const Ink theirs = gpcl6Page(job, dir, page.size);
    for (const TextRun& run : page.texts) {
      SCOPED_TRACE(run.text);
      const LineInk a = lineInk(ours, run), b = lineInk(theirs, run);
      ASSERT_TRUE(a.found && b.found);
      EXPECT_NEAR(a.top, b.top, 0.01);
      EXPECT_NEAR(a.right, b.right, 0.03);
    }
  }
}

// Word spaces are as wide as the printer's in every proportional font (a fixed-pitch one
// advances by its pitch): a line of few letters and many blanks ends where the printer's does.
TEST(RenderVersusGpcl6, EveryProportionalFontsWordSpacesAreThePrintersOwn) {
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  test::TempDir dir;
  for (const pcl::FontRow& row : pcl::fontRows()) {
    if (row.code == 'P' || row.address.find("u1p") == std::string::npos) continue;
    SCOPED_TRACE(std::string(1, row.code));
    pcl::Envelope e;
    e.font = row.code;
    e.left = 2.0;
    e.barCode = false;
    e.printReturnAddress = false;
    e.lines = {"i     i     i     i     i", "", "", "", ""};
    const std::string job = pcl::envelope(e);
    const Page page = readPcl(job).at(0).pages.at(0);
    ASSERT_EQ(page.texts.size(), 1u);
    ASSERT_TRUE(renderToFile(job, OutputFormat::Png, dir.file("ours.png")).ok);
    const LineInk a = lineInk(readPng(dir.file("ours.png")), page.texts[0]);
    const LineInk b = lineInk(gpcl6Page(job, dir, page.size), page.texts[0]);
    ASSERT_TRUE(a.found && b.found);
    EXPECT_NEAR(a.right, b.right, 0.01);
  }
}

// A line that runs past the right edge of the printer's page loses the letters that start
// past it, and the last one that starts before it prints whole, as gpcl6 prints it.
TEST(RenderVersusGpcl6, TextPastTheRightEdgeIsClippedThere) {
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  test::TempDir dir;
  pcl::Envelope e;
  e.left = 8.0;
  e.barCode = false;
  e.printReturnAddress = false;
  e.lines = {"JOHN DOE", "ACME SUPPLY", "SPRINGFIELD IL 62704", "", ""};
  const std::string job = pcl::envelope(e);
  const Page page = readPcl(job).at(0).pages.at(0);
  ASSERT_TRUE(renderToFile(job, OutputFormat::Png, dir.file("ours.png")).ok);
  const Ink ours = readPng(dir.file("ours.png"));
  const Ink theirs = gpcl6Page(job, dir, page.size);
  const TextRun* longest = nullptr;
  for (const TextRun& run : page.texts)
    if (run.text.starts_with("SPRINGFIELD")) longest = &run;
  ASSERT_TRUE(longest);
  const LineInk a = lineInk(ours, *longest), b = lineInk(theirs, *longest);
  ASSERT_TRUE(a.found && b.found);
  EXPECT_LT(b.right, page.size.widthIn - 0.2);  // gpcl6 does cut it
  EXPECT_GT(b.right, page.size.widthIn - kLeftOriginIn);  // past the edge: the "7" that starts before it
  EXPECT_NEAR(a.right, b.right, 1 / 300.0);
}

// Bars past the right edge of the printer's page print on to the paper's edge, as gpcl6
// prints them, in the same dots.
TEST(RenderVersusGpcl6, BarsPastTheRightEdgeOfThePagePrintToThePapersEdge) {
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  test::TempDir dir;
  pcl::Envelope e;
  e.left = 7.9;
  e.printReturnAddress = false;
  e.lines = {"JO", "A ST", "X 12345-6789", "", ""};
  e.zip = "123456789";
  const std::string job = pcl::envelope(e);
  const Page page = readPcl(job).at(0).pages.at(0);
  ASSERT_TRUE(renderToFile(job, OutputFormat::Png, dir.file("ours.png")).ok);
  const Ink ours = readPng(dir.file("ours.png"));
  const Ink theirs = gpcl6Page(job, dir, page.size);
  const std::set<std::pair<int, int>> bars = gpcl6BarPixels(theirs, page);
  ASSERT_FALSE(bars.empty());
  int right = 0;
  for (const auto& [x, y] : bars) right = std::max(right, x);
  EXPECT_GT(right / 300.0, page.size.widthIn - kLeftOriginIn + 0.1);
  EXPECT_EQ(gpcl6BarPixels(ours, page), bars);
}

// The letters of an address print as gpcl6 prints them, with MRKPC8 and without: the text
// of both PDFs, line for line.
TEST(RenderVersusGpcl6, AccentedLettersAreThePrintersOwn) {
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  test::TempDir dir;
  for (bool pc8 : {false, true}) {
    SCOPED_TRACE(pc8 ? "MRKPC8" : "no symbol set command");
    pcl::Envelope e;
    e.pc8 = pc8;
    // Latin letters only: pdftotext reads gpcl6's Greek glyphs under other names.
    e.lines = {"J\x81RGEN M\x9B" "LLER", "HAUPTSTRA\xE1" "E 5", "REN\x82 \xA0\xA2 \x94\x84", "", ""};
    e.barCode = false;
    e.zip = "";
    const std::string job = pcl::envelope(e);
    dir.write("job.prn", job);
    test::shellOutput(std::string(MARKAT_GPCL6) + " -sDEVICE=pdfwrite -dNOPAUSE -dBATCH -dQUIET -sOutputFile=" +
                      dir.file("gpcl6.pdf") + " " + dir.file("job.prn"));
    ASSERT_TRUE(renderToFile(job, OutputFormat::Pdf, dir.file("ours.pdf")).ok);
    auto lines = [&](const std::string& pdf) {
      std::set<std::string> found;
      std::istringstream text(test::shellOutput("pdftotext " + dir.file(pdf) + " -"));
      for (std::string line; std::getline(text, line);)
        if (line.find_first_not_of(" \f") != std::string::npos) found.insert(line);
      return found;
    };
    const std::set<std::string> theirs = lines("gpcl6.pdf"), ours = lines("ours.pdf");
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours, theirs);
  }
}

// The bytes the real program writes for a quick-print envelope read as the fixture does.
TEST(RenderVersusProgram, QuickPrintBytesAreTheFixturesBytes) {
  test::Session session;
  session.keys.key('Q').line("JANE ROE").line("12 ELM ST").line("ANYTOWN NY 12345").line("").line("");
  session.keys.line("").key(' ');
  session.keys.key('X');
  session.run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  const std::string printed = session.printers.jobs[0];
  // The program's settings are the defaults: return address and bar code as MARKAT.CFG
  // starts them; compare the address block from the vertical position on.
  pcl::Envelope e;
  std::string fixture = pcl::envelope(e);
  std::size_t a = printed.find(test::VDefault), b = fixture.find(test::VDefault);
  ASSERT_NE(a, std::string::npos) << test::visible(printed);
  EXPECT_EQ(test::visible(printed.substr(a)), test::visible(fixture.substr(b)));
  Job job = readPcl(printed).at(0);
  EXPECT_TRUE(job.skipped.empty());
  EXPECT_EQ(job.kind, JobKind::Envelope);
}

}  // namespace
}  // namespace markat::render

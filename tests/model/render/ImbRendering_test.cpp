// The Intelligent Mail barcode on the page: read back from gpcl6's print and from
// markat render into the letters markat barcode encode shows, measured against the
// USPS's tolerances, with the address lines where they print under POSTNET.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/imb/ImbEncoder.h"
#include "model/print/EnvelopeEngine.h"
#include "model/render/PclReader.h"
#include "support/CommandRun.h"
#include "support/InkImage.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::render {
namespace {

const std::string kTracking = "01234567094987654321";

std::string envelopeBytes(app::BarcodeKind kind, const print::AddressLines& lines, const std::string& tracking = kTracking) {
  app::Settings settings;
  settings.printReturnAddress = "N";
  print::EnvelopeJob job = print::forTypedLines(lines, settings, db::AddressRecord{}, "");
  job.barcodeKind = kind;
  job.imbTracking = tracking;
  print::StringSink sink;
  print::printEnvelope(job, sink);
  return sink.bytes();
}

// What markat barcode encode prints for the code, run as the program.
std::string encodedByTheProgram(const std::string& tracking, const std::string& routing) {
  std::string letters = test::shellOutput(std::string(MARKAT_BINARY) + " barcode encode " + tracking + " " + routing);
  if (!letters.empty() && letters.back() == '\n') letters.pop_back();
  return letters;
}

struct MeasuredBar {
  int left = 0, right = 0;  // columns, right one past the last
  int top = 0, bottom = 0;  // rows, bottom one past the last
};

// The bars in a band of rows: runs of inked columns, each with the rows it inks.
std::vector<MeasuredBar> barsIn(const test::Ink& ink, int firstRow, int endRow) {
  std::vector<MeasuredBar> bars;
  bool inBar = false;
  for (int x = 0; x <= ink.width; ++x) {
    int top = endRow, bottom = firstRow;
    for (int y = firstRow; y < endRow; ++y)
      if (ink.at(x, y)) top = std::min(top, y), bottom = std::max(bottom, y + 1);
    const bool inked = top < bottom;
    if (inked && !inBar) bars.push_back({x, x + 1, top, bottom});
    if (inked && inBar) {
      MeasuredBar& b = bars.back();
      b.right = x + 1, b.top = std::min(b.top, top), b.bottom = std::max(b.bottom, bottom);
    }
    inBar = inked;
  }
  return bars;
}

// A bar reaching the code's top is an ascender, one reaching its bottom a descender; both
// a full bar, neither a tracker.
std::string lettersOf(const std::vector<MeasuredBar>& bars) {
  int top = 1 << 30, bottom = 0;
  for (const MeasuredBar& b : bars) top = std::min(top, b.top), bottom = std::max(bottom, b.bottom);
  const int slack = (bottom - top) / 10;
  std::string letters;
  for (const MeasuredBar& b : bars) {
    const bool up = b.top <= top + slack, down = b.bottom >= bottom - slack;
    letters += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
  }
  return letters;
}

// The band of rows the model puts the bar code in, with a few rows to spare.
void barBand(const Page& page, int dpi, int& firstRow, int& endRow) {
  double top = 1e9, bottom = 0;
  for (const RasterRect& r : page.rasters) top = std::min(top, r.yIn()), bottom = std::max(bottom, r.yIn() + r.heightIn());
  firstRow = static_cast<int>(top * dpi) - 4;
  endRow = static_cast<int>(bottom * dpi) + 4;
}

void expectWithinTolerances(const std::vector<MeasuredBar>& bars, double dpi) {
  ASSERT_EQ(bars.size(), 65u);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    SCOPED_TRACE("bar " + std::to_string(k + 1));
    const MeasuredBar& b = bars[k];
    const double width = (b.right - b.left) / dpi, height = (b.bottom - b.top) / dpi;
    EXPECT_GE(width, 0.015);
    EXPECT_LE(width, 0.025);
    // Full bars 0.125-0.165 in, ascenders and descenders 0.082-0.111, trackers 0.039-0.057.
    const char letter = lettersOf(bars)[k];
    const double low = letter == 'F' ? 0.125 : letter == 'T' ? 0.039 : 0.082;
    const double high = letter == 'F' ? 0.165 : letter == 'T' ? 0.057 : 0.111;
    EXPECT_GE(height, low);
    EXPECT_LE(height, high);
    if (k > 0) {
      const double pitch = (b.left - bars[k - 1].left) / dpi;  // 20 to 24 bars an inch
      EXPECT_GE(pitch, 1 / 24.0);
      EXPECT_LE(pitch, 1 / 20.0);
    }
  }
  const double length = (bars.back().right - bars.front().left) / dpi;
  EXPECT_GE(length, 2.9);
  EXPECT_LE(length, 3.0);
}

TEST(ImbRendering, TheAddressLinesPrintWhereTheyPrintUnderPostnet) {
  const print::AddressLines zip9 = {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345-6789", "", ""};
  const Page imb = readPcl(envelopeBytes(app::BarcodeKind::Imb, zip9)).at(0).pages.at(0);
  const Page postnet = readPcl(envelopeBytes(app::BarcodeKind::Postnet, zip9)).at(0).pages.at(0);
  ASSERT_EQ(imb.texts.size(), postnet.texts.size());
  for (std::size_t k = 0; k < imb.texts.size(); ++k) {
    EXPECT_EQ(imb.texts[k].text, postnet.texts[k].text);
    EXPECT_NEAR(imb.texts[k].yIn, postnet.texts[k].yIn, 1e-9) << imb.texts[k].text;
    EXPECT_NEAR(imb.texts[k].xIn, postnet.texts[k].xIn, 1e-9) << imb.texts[k].text;
  }
  // Both codes start at the same point, above the name line.
  ASSERT_FALSE(imb.rasters.empty());
  EXPECT_NEAR(imb.rasters[0].originYIn, postnet.rasters[0].originYIn, 1e-9);
  EXPECT_EQ(imb.rasters[0].dotsPerInch, 300);
}

// Codes whose rows change in different bytes, over every routing length.
struct CodeCase {
  const char* name;
  std::string tracking, lastLine, routing;
};

const CodeCase kCodes[] = {
    {"DeliveryPoint", kTracking, "ANYTOWN NY 12345-6789-01", "12345678901"},
    {"Zip9", "00270567094000000100", "ANYTOWN NY 12345-6789", "123456789"},
    {"Zip5", "01234567094987654321", "ANYTOWN NY 12345", "12345"},
    {"NineDigitMailerId", "04040912345678000001", "SPRINGFIELD IL 62701-1234", "627011234"},
};

class ImbCodeRendering : public testing::TestWithParam<CodeCase> {
 protected:
  std::string bytes() const {
    return envelopeBytes(app::BarcodeKind::Imb, {"JANE ROE", "12 ELM ST", GetParam().lastLine, "", ""}, GetParam().tracking);
  }
  std::string letters() const { return encodedByTheProgram(GetParam().tracking, GetParam().routing); }
};

TEST_P(ImbCodeRendering, TheModelsBarsAreThoseOfTheCodeWithinTheTolerances) {
  const Page page = readPcl(bytes()).at(0).pages.at(0);
  std::vector<MeasuredBar> bars;
  for (const RasterRect& r : page.rasters) bars.push_back({r.dotX, r.dotX + r.dotWidth, r.dotY, r.dotY + r.dotHeight});
  std::sort(bars.begin(), bars.end(), [](const MeasuredBar& a, const MeasuredBar& b) { return a.left < b.left; });
  EXPECT_EQ(lettersOf(bars), imb::barLetters(imb::encodeImb(GetParam().tracking, GetParam().routing)));
  expectWithinTolerances(bars, 300);
}

TEST_P(ImbCodeRendering, Gpcl6PrintsTheBarsThatMarkatBarcodeEncodeShows) {
  const std::string gpcl6 = MARKAT_GPCL6;
  if (::access(gpcl6.c_str(), X_OK) != 0) GTEST_SKIP() << "gpcl6 is not at " << gpcl6;
  test::TempDir dir;
  dir.write("job.prn", bytes());
  const Page page = readPcl(bytes()).at(0).pages.at(0);
  const int w = static_cast<int>(page.size.widthIn * 300 + 0.5), h = static_cast<int>(page.size.heightIn * 300);
  test::shellOutput(gpcl6 + " -q -sDEVICE=pgmraw -r300 -g" + std::to_string(w) + "x" + std::to_string(h) +
                    " -dNOPAUSE -dBATCH -sOutputFile=" + dir.file("page.pgm") + " " + dir.file("job.prn") + " 2>&1");
  const test::Ink ink = test::readPgm(dir.file("page.pgm"));
  ASSERT_GT(ink.width, 0) << "gpcl6 drew nothing";
  int firstRow = 0, endRow = 0;
  barBand(page, 300, firstRow, endRow);
  const std::vector<MeasuredBar> bars = barsIn(ink, firstRow, endRow);
  EXPECT_EQ(lettersOf(bars), letters());
  expectWithinTolerances(bars, 300);
}

TEST_P(ImbCodeRendering, MarkatRenderDrawsTheSameBarsIntoAPng) {
  test::TempDir dir;
  dir.write("LPT1.PRN", bytes());
  test::CommandResult result = test::runMarkatCommand(dir.path(), {"render", "--output", "env.png", "LPT1.PRN"});
  ASSERT_EQ(result.status, 0) << result.err;
  const test::Ink ink = test::readPng(dir.file("env.png"));
  ASSERT_GT(ink.width, 0);
  const Page page = readPcl(bytes()).at(0).pages.at(0);
  int firstRow = 0, endRow = 0;
  barBand(page, 300, firstRow, endRow);
  const std::vector<MeasuredBar> bars = barsIn(ink, firstRow, endRow);
  EXPECT_EQ(lettersOf(bars), letters());
  expectWithinTolerances(bars, 300);
}

INSTANTIATE_TEST_SUITE_P(Codes, ImbCodeRendering, testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::render

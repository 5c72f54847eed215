// Whether an envelope fits its envelope: the address block, the bar code and the attention
// line at the margins, in the font's own widths, against the envelope in force.
#include "model/render/EnvelopeFit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string>

#include "model/print/EnvelopeEngine.h"
#include "support/CaseLabel.h"
#include "support/InkImage.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::render {
namespace {

struct FitCase {
  const char* name;
  print::AddressLines lines;
  const char* envelope;  // as --envelope names it
  std::string font = "C";
  double top = 2.2, left = 4.0;
  bool barCode = true;
  std::string attention;
  std::string imbTracking;  // an Intelligent Mail barcode in place of POSTNET
  print::AddressSource source = print::AddressSource::Typed;
  std::optional<std::string> warning;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

const print::AddressLines kJane = {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""};
const print::AddressLines kFiveLines = {"JANE ROE", "ACME SUPPLY", "DEPT 5", "12 ELM ST", "ANYTOWN NY 12345"};
const print::AddressLines kCanadiens = {"ANNE TREMBLAY", "1909 Av. des Canadiens-de-Mont", "MONTREAL QC H3B 2S2", "",
                                        ""};

FitCase fitCase(const char* name, print::AddressLines lines, const char* envelope, std::optional<std::string> warning) {
  FitCase c;
  c.name = name;
  c.lines = std::move(lines);
  c.envelope = envelope;
  c.warning = std::move(warning);
  return c;
}

std::vector<FitCase> fitCases() {
  std::vector<FitCase> cases;
  cases.push_back(fitCase("DefaultsOnA10", kJane, "10", std::nullopt));
  cases.push_back(fitCase("ThirtyLettersAtTheDefaultMarginOnC6", kCanadiens, "C6",
                          "the address runs past the right edge of a C6 envelope at these margins"));
  FitCase low = fitCase("BarCodeAndFiveLinesUnderATwoAndAHalfInchTopMargin", kFiveLines, "10",
                        "the address runs past the bottom of a #10 envelope at these margins");
  low.top = 2.5;
  cases.push_back(low);
  // The last line's end stays on the envelope: nothing is fed blank.
  cases.push_back(fitCase("BarCodeAndFiveLinesAtTheDefaultTopMargin", kFiveLines, "10", std::nullopt));
  FitCase justAbove = fitCase("BarCodeAndFiveLinesUnderATopMarginOf2Point49", kFiveLines, "10", std::nullopt);
  justAbove.top = 2.49;
  cases.push_back(justAbove);
  FitCase attentionBelow = fitCase("AttentionLineOnTheNextEnvelope", kFiveLines, "10",
                                   "the attention line runs past the bottom of a #10 envelope at these margins");
  attentionBelow.top = 2.5;
  attentionBelow.attention = "DR WHO";
  attentionBelow.source = print::AddressSource::Record;
  cases.push_back(attentionBelow);
  // Its last letter starts inside the printable page and prints whole past its edge.
  FitCase lastLetterIn = fitCase("ThirtyLettersAt3Point72OnC6", kCanadiens, "C6", std::nullopt);
  lastLetterIn.left = 3.72;
  cases.push_back(lastLetterIn);
  FitCase lastLetterOut = fitCase("ThirtyLettersAt3Point73OnC6", kCanadiens, "C6",
                                  "the address runs past the right edge of a C6 envelope at these margins");
  lastLetterOut.left = 3.73;
  cases.push_back(lastLetterOut);
  FitCase bars = fitCase("NineDigitBarCodeNearTheRightEdge", {"JO", "A ST", "X 12345-6789", "", ""}, "10",
                         "the bar code runs past the right edge of a #10 envelope at these margins");
  bars.left = 7.9;
  cases.push_back(bars);
  // 2.9 in of Intelligent Mail bars against 1.4 in of POSTNET for the same ZIP.
  FitCase postnet = fitCase("PostnetAtSevenPointThreeOnA10", kJane, "10", std::nullopt);
  postnet.left = 7.3;
  cases.push_back(postnet);
  FitCase imb = fitCase("IntelligentMailAtSevenPointThreeOnA10", kJane, "10",
                        "the bar code runs past the right edge of a #10 envelope at these margins");
  imb.left = 7.3;
  imb.imbTracking = "00270567094000000100";
  cases.push_back(imb);
  FitCase attention = fitCase("LongAttentionLineOnA7", kJane, "A7",
                              "the attention line runs past the right edge of an A7 envelope at these margins");
  attention.attention = std::string(70, 'M');
  cases.push_back(attention);
  // A proportional face by its own widths: thirty Ws are far wider than thirty i's.
  FitCase wide = fitCase("TimesWideLettersOnC6", {std::string(30, 'W'), "", "", "", ""}, "C6",
                         "the address runs past the right edge of a C6 envelope at these margins");
  wide.font = "T";
  cases.push_back(wide);
  FitCase narrow = fitCase("TimesNarrowLettersOnC6", {std::string(30, 'i'), "", "", "", ""}, "C6", std::nullopt);
  narrow.font = "T";
  cases.push_back(narrow);
  return cases;
}

class EnvelopeFit : public testing::TestWithParam<FitCase> {};

print::EnvelopeJob jobOf(const FitCase& c) {
  print::EnvelopeJob job;
  job.lines = c.lines;
  job.source = c.source;
  job.fontCode = c.font;
  job.topMarginInches = c.top;
  job.leftMarginInches = c.left;
  job.printBarCode = c.barCode;
  job.attentionText = c.attention;
  if (!c.imbTracking.empty()) {
    job.barcodeKind = app::BarcodeKind::Imb;
    job.imbTracking = c.imbTracking;
  }
  return job;
}

TEST_P(EnvelopeFit, IsToldWhenAPartRunsOffTheEnvelope) {
  const FitCase& c = GetParam();
  EXPECT_EQ(envelopeFitWarning(jobOf(c), *findPageSize(PageKind::Envelope, c.envelope)), c.warning);
}

// The case names become test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Envelopes, EnvelopeFit, testing::ValuesIn(fitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- against gpcl6 ------------------------------------------------------------------------

// gpcl6's pages of the job on a page of the size, "NAME-1.pgm" and on.
bool gpcl6Pages(const test::TempDir& dir, double widthIn, double heightIn, const std::string& name) {
  const std::string command = std::string(MARKAT_GPCL6) + " -q -sDEVICE=pgmraw -r300 -g" +
                              std::to_string(std::lround(widthIn * 300)) + "x" +
                              std::to_string(std::lround(heightIn * 300)) + " -dNOPAUSE -dBATCH -sOutputFile=" +
                              dir.file(name + "-%d.pgm") + " " + dir.file("job.prn");
  test::shellOutput(command);
  return dir.exists(name + "-1.pgm");
}

// Whether the printer leaves something of the envelope out or feeds a further envelope:
// gpcl6's pages on the envelope against its page on a sheet two inches larger each way.
bool printerLeavesSomethingOut(const std::string& job, const PageSize& envelope) {
  test::TempDir dir;
  dir.write("job.prn", job);
  EXPECT_TRUE(gpcl6Pages(dir, envelope.widthIn, envelope.heightIn, "envelope"));
  EXPECT_TRUE(gpcl6Pages(dir, envelope.widthIn + 2, envelope.heightIn + 2, "sheet"));
  EXPECT_FALSE(dir.exists("sheet-2.pgm"));
  if (dir.exists("envelope-2.pgm")) return true;
  const test::Ink printed = test::readPgm(dir.file("envelope-1.pgm")), whole = test::readPgm(dir.file("sheet-1.pgm"));
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x)
      if (whole.at(x, y) != printed.at(x, y)) return true;
  return false;
}

// Cases each side of where the printer begins to leave something out, for every way it can.
// (gpcl6 takes its page in whole dots: no case lies within a dot of an edge.)
std::vector<FitCase> edgeCases() {
  const auto at = [](const char* name, print::AddressLines lines, const char* envelope, double top, double left,
                     bool leftOut) {
    FitCase c = fitCase(name, std::move(lines), envelope, leftOut ? std::optional<std::string>("") : std::nullopt);
    c.top = top;
    c.left = left;
    c.source = print::AddressSource::Record;
    return c;
  };
  const print::AddressLines nineDigits = {"JO", "A ST", "X 12345-6789", "", ""};
  std::vector<FitCase> cases = {
      at("FiveLinesAndBarCodeAtTheDefaultTopMargin", kFiveLines, "10", 2.2, 4.0, false),
      at("FiveLinesAndBarCodeUnderATopMarginOf2Point49", kFiveLines, "10", 2.49, 4.0, false),
      at("FiveLinesAndBarCodeUnderATopMarginOf2Point5", kFiveLines, "10", 2.5, 4.0, true),
      at("FiveLinesAndBarCodeUnderATopMarginOf3Point5", kFiveLines, "10", 3.5, 4.0, true),
      at("ThirtyLettersOnC6AtTheDefaultLeftMargin", kCanadiens, "C6", 2.2, 4.0, true),
      at("ThirtyLettersOnC6At3Point72", kCanadiens, "C6", 2.2, 3.72, false),
      at("ThirtyLettersOnC6At3Point74", kCanadiens, "C6", 2.2, 3.74, true),
      at("ThirtyLettersOnA10At6Point84", kCanadiens, "10", 2.2, 6.84, false),
      at("ThirtyLettersOnA10At6Point85", kCanadiens, "10", 2.2, 6.85, true),
      at("NineDigitBarCodeOnA10At7Point6", nineDigits, "10", 2.2, 7.6, false),
      at("NineDigitBarCodeOnA10At7Point62", nineDigits, "10", 2.2, 7.62, true),
  };
  FitCase times = at("ThirtyTimesWsOnA10At5Point2", {std::string(30, 'W'), "", "", "", ""}, "10", 2.2, 5.2, false);
  times.font = "T";
  FitCase timesOut = times;
  timesOut.name = "ThirtyTimesWsOnA10At5Point25";
  timesOut.left = 5.25;
  timesOut.warning = "";
  FitCase helvetica = at("HelveticaOnC6At4Point12", kCanadiens, "C6", 2.2, 4.12, false);
  helvetica.font = "H";
  FitCase helveticaOut = helvetica;
  helveticaOut.name = "HelveticaOnC6At4Point2";
  helveticaOut.left = 4.2;
  helveticaOut.warning = "";
  // The attention line of a stored record ends without a line end: only its letters' ink
  // can pass the bottom, as descenders do and capitals do not.
  const auto attention = [&](const char* name, double top, const char* text, bool leftOut) {
    FitCase c = at(name, kFiveLines, "10", top, 4.0, leftOut);
    c.attention = text;
    return c;
  };
  for (const FitCase& c : {times, timesOut, helvetica, helveticaOut,
                           attention("DescendingAttentionUnderATopMarginOf2Point44", 2.44, "gypsy jig", false),
                           attention("DescendingAttentionUnderATopMarginOf2Point48", 2.48, "gypsy jig", true),
                           attention("CapitalAttentionUnderATopMarginOf2Point48", 2.48, "DR WHO", false)})
    cases.push_back(c);
  return cases;
}

class EnvelopeFitVersusGpcl6 : public testing::TestWithParam<FitCase> {};

// The warning is given exactly when the printer would leave something out.
TEST_P(EnvelopeFitVersusGpcl6, IsToldExactlyWhenThePrinterLeavesSomethingOut) {
  if (::access(MARKAT_GPCL6, X_OK) != 0) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  const FitCase& c = GetParam();
  const PageSize envelope = *findPageSize(PageKind::Envelope, c.envelope);
  const print::EnvelopeJob job = jobOf(c);
  print::StringSink bytes;
  print::printEnvelope(job, bytes);
  const bool leftOut = c.warning.has_value();
  EXPECT_EQ(printerLeavesSomethingOut(bytes.bytes(), envelope), leftOut);
  EXPECT_EQ(envelopeFitWarning(job, envelope).has_value(), leftOut);
}

INSTANTIATE_TEST_SUITE_P(Envelopes, EnvelopeFitVersusGpcl6, testing::ValuesIn(edgeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::render

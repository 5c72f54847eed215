// Whether an envelope fits its envelope: the address block, the bar code and the attention
// line at the margins, in the font's own widths, against the envelope in force.
#include "model/render/EnvelopeFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/CaseLabel.h"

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
  std::optional<std::string> warning;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

const print::AddressLines kJane = {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""};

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
  cases.push_back(fitCase("ThirtyLettersAtTheDefaultMarginOnC6",
                          {"ANNE TREMBLAY", "1909 Av. des Canadiens-de-Mont", "MONTREAL QC H3B 2S2", "", ""}, "C6",
                          "the address runs past the right edge of a C6 envelope at these margins"));
  FitCase low = fitCase("BarCodeAndFiveLinesUnderATwoAndAHalfInchTopMargin",
                        {"JANE ROE", "ACME SUPPLY", "DEPT 5", "12 ELM ST", "ANYTOWN NY 12345"}, "10",
                        "the address runs past the bottom of a #10 envelope at these margins");
  low.top = 2.5;
  cases.push_back(low);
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

TEST_P(EnvelopeFit, IsToldWhenAPartRunsOffTheEnvelope) {
  const FitCase& c = GetParam();
  print::EnvelopeJob job;
  job.lines = c.lines;
  job.source = print::AddressSource::Typed;
  job.fontCode = c.font;
  job.topMarginInches = c.top;
  job.leftMarginInches = c.left;
  job.printBarCode = c.barCode;
  job.attentionText = c.attention;
  if (!c.imbTracking.empty()) {
    job.barcodeKind = app::BarcodeKind::Imb;
    job.imbTracking = c.imbTracking;
  }
  EXPECT_EQ(envelopeFitWarning(job, *findPageSize(PageKind::Envelope, c.envelope)), c.warning);
}

INSTANTIATE_TEST_SUITE_P(Envelopes, EnvelopeFit, testing::ValuesIn(fitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::render

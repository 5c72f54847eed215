/*
 * Checks how printer destinations and page sizes are settled when a ports file and the command
 * line both name them. The file's bytes are parsed first and its ports become the starting
 * options; takePrinterOptions then lays the options it finds among the words over them, and
 * removes the words it used. A parameterized suite feeds it words it must refuse, and looks for
 * the reason in the UsageError.
 */
#include "program/PrinterOptions.h"

#include <gtest/gtest.h>

#include "program/commands/CommandArguments.h"
#include "support/CaseLabel.h"

namespace markat::app {
namespace {

PrinterOptions fromFile(std::string_view bytes) { return printerOptionsOf(parsePortsFile(bytes).ports); }

TEST(PrinterOptions, TheCommandLineOverridesThePortsFileForTheRun) {
  std::vector<std::string> words{"--lpt2", "pdf:env.pdf", "MRKPC8", "--paper", "letter", "--version"};
  // Destinations count from 0, so --lpt2 replaces destinations[1]. LPT1 and the envelope have no
  // word here and keep what the file gave them.
  PrinterOptions options = takePrinterOptions(words, fromFile("LPT1=lp\nLPT2=lp:office\nenvelope=C5\npaper=a4\n"));
  EXPECT_EQ(options.destinations[0], "lp");
  EXPECT_EQ(options.destinations[1], "pdf:env.pdf");
  EXPECT_EQ(options.destinations[2], "");
  EXPECT_EQ(options.pages.envelope.name, "C5");
  EXPECT_EQ(options.pages.paper.name, "letter");
  // Each option goes together with its value; the other words stay in order for whoever reads them
  // next.
  EXPECT_EQ(words, (std::vector<std::string>{"MRKPC8", "--version"}));
}

TEST(PrinterOptions, WithoutEitherEveryPortIsItsCaptureFileOnTheDefaultPages) {
  std::vector<std::string> words{"MRKPC8"};
  PrinterOptions options = takePrinterOptions(words, fromFile(""));
  EXPECT_EQ(options.destinations, (std::array<std::string, 3>{}));
  EXPECT_EQ(options.pages.envelope.name, "10");
  EXPECT_EQ(options.pages.paper.name, "letter");
  EXPECT_EQ(words, std::vector<std::string>{"MRKPC8"});
}

struct RefusedCase {
  std::vector<std::string> words;
  std::string messagePart;
};

// GoogleTest finds this by argument-dependent lookup and prints the words of a failing case with
// it.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  for (const std::string& word : c.words) *os << word << ' ';
}

class PrinterOptionsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PrinterOptionsRefused, IsAUsageErrorSayingWhy) {
  // A copy, because takePrinterOptions edits the vector and the parameter is const.
  std::vector<std::string> words = GetParam().words;
  try {
    takePrinterOptions(words, {});
    FAIL() << "taken";
  } catch (const UsageError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Words, PrinterOptionsRefused,
    ::testing::Values(RefusedCase{{"--lpt1"}, "--lpt1 needs a value"},
                      RefusedCase{{"--lpt3", "lp:bad name"}, "--lpt3: lp:bad name: a queue name"},
                      RefusedCase{{"--lpt1", "--envelope", "DL"}, "does not begin with '-'"},
                      RefusedCase{{"--lpt2", "lp", "--lpt2", "print"}, "--lpt2 is given twice"},
                      RefusedCase{{"--envelope", "B4"}, "--envelope: \"B4\" is not an envelope size"},
                      RefusedCase{{"--paper", "legal"}, "--paper: \"legal\" is not a paper size (letter, a4)"},
                      RefusedCase{{"--paper"}, "--paper needs a value"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
      // The index in front keeps the names unique, which GoogleTest requires, even if two joined
      // labels came out alike.
      std::string joined;
      for (const std::string& word : info.param.words) joined += word + " ";
      return std::to_string(info.index) + "_" + test::caseLabel({joined});
    });

}  // namespace
}  // namespace markat::app

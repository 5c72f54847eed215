/*
 * Checks the text that says where a printer port's output goes. destinationProblem gives no value
 * for a destination it takes and a reason for one it refuses, so each case pairs a destination
 * with part of the expected reason. The last tests cover the text shown for a port and the reading
 * of port names, where 0 means no such port.
 */
#include "model/settings/PortDestination.h"

#include <gtest/gtest.h>

#include "support/CaseLabel.h"

namespace markat::app {
namespace {

struct DestinationCase {
  std::string destination;
  std::string problemPart;  // empty: the destination is taken
};

void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.destination; }

class DestinationRules : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationRules, TakeOrRefuseWithTheReason) {
  const DestinationCase& c = GetParam();
  std::optional<std::string> problem = destinationProblem(c.destination);
  if (c.problemPart.empty()) {
    // The streamed *problem is evaluated only when the check fails, which is when the optional
    // holds a value.
    EXPECT_FALSE(problem) << *problem;
  } else {
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(c.problemPart), std::string::npos) << *problem;
  }
}

// A bare "lp" or "print" is taken, but a colon promises a name, so "lp:" is refused. The line feed
// case matters because the ports file holds one key per line: "file\nLPT2=lp" would be read back
// as two.
INSTANTIATE_TEST_SUITE_P(
    Destinations, DestinationRules,
    ::testing::Values(DestinationCase{"lp", ""}, DestinationCase{"lp:office_2.b", ""}, DestinationCase{"print", ""},
                      DestinationCase{"print:Office-Laser", ""}, DestinationCase{"pdf:env.pdf", ""},
                      DestinationCase{"png:/tmp/preview/env.png", ""}, DestinationCase{"socket:printer:9100", ""},
                      DestinationCase{"/dev/usb/lp0", ""}, DestinationCase{"capture.prn", ""},
                      DestinationCase{"", "empty"}, DestinationCase{"lp:", "lp: names no queue"},
                      DestinationCase{"lp:a;rm -rf x", "queue name"}, DestinationCase{"print:-o", "queue name"},
                      DestinationCase{"print:a b", "queue name"}, DestinationCase{"pdf:", "needs a FILE"},
                      DestinationCase{"png:", "needs a FILE"}, DestinationCase{"socket:", "socket:HOST"},
                      DestinationCase{"socket:host:99999", "socket:HOST"}, DestinationCase{"-x", "'-'"},
                      DestinationCase{"file\nLPT2=lp", "control"}),
    [](const ::testing::TestParamInfo<DestinationCase>& info) {
      // The index in front keeps test names distinct even if two destinations give the same label.
      return std::to_string(info.index) + "_" + test::caseLabel({info.param.destination});
    });

TEST(DestinationText, APortWithoutADestinationIsItsCaptureFile) {
  EXPECT_EQ(destinationText(2, ""), "file LPT2.PRN");
  EXPECT_EQ(destinationText(1, "pdf:env.pdf"), "pdf:env.pdf");
}

TEST(PortOfName, AnyCaseWithOrWithoutTheColon) {
  EXPECT_EQ(portOfName("LPT1"), 1);
  EXPECT_EQ(portOfName("lpt2:"), 2);
  EXPECT_EQ(portOfName("Lpt3"), 3);
  for (const char* other : {"LPT4", "LPT0", "LPT", "LPT1::", "COM1", "LPT12", ""}) EXPECT_EQ(portOfName(other), 0) << other;
}

}  // namespace
}  // namespace markat::app

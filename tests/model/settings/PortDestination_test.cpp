/*
 * Checks how a destination's text becomes a typed value or a refusal with its reason, and the
 * small questions asked of that text elsewhere. The table of cases in test::destinationCases()
 * feeds the parameterized suite, where the plain check and the full reading must agree on each
 * entry. The tests after it spell out what the table does not show: the path a relative name ends
 * up with, defaults that are filled in, and which destinations are drawn. Nothing is opened or
 * printed here; the tests work on strings and the values read from them.
 */
#include "model/settings/PortDestination.h"

#include <gtest/gtest.h>

#include "support/CaseLabel.h"
#include "support/DestinationCases.h"

namespace markat::app {
namespace {

using test::DestinationCase;

std::string kindOf(const Destination& destination) {
  // The position in this list is the variant's index(), so the order must follow the alternatives
  // of Destination. An index of 2 gives "lp"; an alternative added in the middle without its word
  // here would shift every later kind.
  static const char* const kKinds[] = {"capture file", "device", "lp", "socket", "pdf", "png", "print"};
  return kKinds[destination.index()];
}

class DestinationRules : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationRules, TakeOrRefuseWithTheReason) {
  const DestinationCase& c = GetParam();
  std::optional<std::string> problem = destinationProblem(c.destination);
  const DestinationReading reading = readDestination(c.destination);
  if (c.problemPart.empty()) {
    EXPECT_FALSE(problem) << *problem;
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(reading.destination) << reading.problem;
    EXPECT_EQ(kindOf(*reading.destination), c.kind);
  } else {
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(c.problemPart), std::string::npos) << *problem;
    EXPECT_FALSE(reading.destination);
    // The reading must give the same sentence as the plain check, so that a user is told one
    // reason whichever of the two was asked.
    EXPECT_EQ(reading.problem, *problem);
  }
}

INSTANTIATE_TEST_SUITE_P(Destinations, DestinationRules, ::testing::ValuesIn(test::destinationCases()),
                         [](const ::testing::TestParamInfo<DestinationCase>& info) {
                           // The index in front keeps test names unique, as gtest demands, even
                           // where two destinations come out as the same label.
                           return std::to_string(info.index) + "_" + test::caseLabel({info.param.destination});
                         });

TEST(ReadDestination, PathsAreTakenFromTheDataDirectoryUnlessAbsolute) {
  const auto pathOf = [](const char* destination) -> std::string {
    // Dereferenced unchecked, so pathOf takes accepted destinations alone.
    const Destination read = *readDestination(destination, "/data").destination;
    if (const auto* file = std::get_if<CaptureFile>(&read)) return "capture " + file->path;
    // A drawn file keeps both its name as given and the path resolved from it: "pdf:env.pdf" read
    // with "/data" has file "env.pdf" and path "/data/env.pdf".
    if (const auto* pdf = std::get_if<PdfFile>(&read)) return "pdf " + pdf->file + " at " + pdf->path;
    if (const auto* png = std::get_if<PngFile>(&read)) return "png " + png->file + " at " + png->path;
    if (const auto* device = std::get_if<Device>(&read)) return "device " + device->path;
    return "other";
  };
  EXPECT_EQ(pathOf("capture.prn"), "capture /data/capture.prn");
  EXPECT_EQ(pathOf("/tmp/jobs.prn"), "capture /tmp/jobs.prn");
  EXPECT_EQ(pathOf("pdf:env.pdf"), "pdf env.pdf at /data/env.pdf");
  EXPECT_EQ(pathOf("png:/tmp/env.png"), "png /tmp/env.png at /tmp/env.png");
  // Unplugged: a printer all the same, never a capture file to create under /dev.
  EXPECT_EQ(pathOf("/dev/usb/lp9"), "device /dev/usb/lp9");
}

TEST(ReadDestination, AQueueIsKeptByItsName) {
  // Copied into a local, since the reading is a temporary that ends with this statement. The print
  // queue below is read within one expression and needs no copy.
  const Destination lp = *readDestination("lp:office_2.b").destination;
  EXPECT_EQ(std::get<LpQueue>(lp).queue.text(), "office_2.b");
  EXPECT_EQ(std::get<PrintQueue>(*readDestination("print").destination).queue.text(), "");
  const Destination socket = *readDestination("socket:printer").destination;
  EXPECT_EQ(std::get<SocketPrinter>(socket).address, (platform::SocketAddress{"printer", "9100"}));
}

// The destinations that draw their jobs, which alone take a sheet on a paper of its own.
TEST(RenderingDestination, IsAPdfAPngOrAPrintQueue) {
  for (const char* drawn : {"pdf:out.pdf", "png:out.png", "print", "print:office"})
    EXPECT_TRUE(isRenderingDestination(drawn)) << drawn;
  // The near misses matter most: "pdf.prn" lacks the colon and is a file name, and "print:a;b" has
  // the right prefix but a queue name that is refused.
  for (const char* passed : {"lp", "lp:office", "socket:printer", "/dev/usb/lp0", "LPT1.PRN", "file LPT1.PRN", "pdf.prn",
                             "print:a;b", ""})
    EXPECT_FALSE(isRenderingDestination(passed)) << passed;
}

TEST(DestinationText, APortWithoutADestinationIsItsCaptureFile) {
  EXPECT_EQ(destinationText(2, ""), "file LPT2.PRN");
  EXPECT_EQ(destinationText(1, "pdf:env.pdf"), "pdf:env.pdf");
}

TEST(PortOfName, AnyCaseWithOrWithoutTheColon) {
  EXPECT_EQ(portOfName("LPT1"), 1);
  EXPECT_EQ(portOfName("lpt2:"), 2);
  EXPECT_EQ(portOfName("Lpt3"), 3);
  // 0 stands for no port. The whole name has to match, so "LPT12" is not taken for port 1 with
  // something after it.
  for (const char* other : {"LPT4", "LPT0", "LPT", "LPT1::", "COM1", "LPT12", ""}) EXPECT_EQ(portOfName(other), 0) << other;
}

}  // namespace
}  // namespace markat::app

// A print:QUEUE port through a private CUPS scheduler.
#include <gtest/gtest.h>

#include "model/render/PclFixtures.h"
#include "program/RenderingPorts.h"
#include "support/PrivateCups.h"
#include "support/ShellOutput.h"

namespace markat::app {
namespace {

using PrintPort = test::PrivateCupsTest;

TEST_F(PrintPort, AListingReachesTheQueueAsAPdfOnThePaperOfTheOptions) {
  render::PageOptions pages;
  pages.paper = *render::findPageSize(render::PageKind::Paper, "a4");
  auto port = openRenderingPort("print:" + std::string(kQueue), cupsDir_.path(), pages);
  ASSERT_NE(port, nullptr);
  port->write(test::pcl::listing(test::pcl::numberedRecords(30)));
  port->finish();
  std::vector<std::string> jobs = printer_.waitForJobs(1, 30000);
  ASSERT_EQ(jobs.size(), 1u) << cupsDir_.read("log/error_log");
  cupsDir_.write("received.pdf", jobs[0]);
  std::string info = test::shellOutput("pdfinfo " + cupsDir_.file("received.pdf"));
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;
}

TEST_F(PrintPort, AQueueThatDoesNotExistIsAPrinterNotRespondingInCupsWords) {
  auto port = openRenderingPort("print:no_such_queue", cupsDir_.path(), {});
  port->write(test::pcl::envelope({}));
  try {
    port->finish();
    FAIL() << "printed";
  } catch (const platform::IoError& error) {
    EXPECT_EQ(error.condition, platform::IoCondition::PrinterNotResponding);
    EXPECT_NE(std::string(error.what()).find("no printer queue no_such_queue"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace markat::app

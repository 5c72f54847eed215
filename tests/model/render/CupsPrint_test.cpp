// Printing through CUPS: the rendered PDF submitted through libcups to a scheduler of the
// test's own; the submitted PDF's MediaBox is checked where the queue sends it, and the
// job's media is read back from the scheduler.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <string>

#include "model/render/PclFixtures.h"
#include "model/render/RenderClient.h"
#include "support/PrivateCups.h"
#include "support/ShellOutput.h"

namespace markat::render {
namespace {

using CupsPrinting = test::PrivateCupsTest;

TEST_F(CupsPrinting, TheEnvelopeArrivesAsPdfWithItsMedia) {
  RenderReport report = printThroughCups(test::pcl::envelope({}), kQueue, {}, "MARKAT envelope");
  ASSERT_TRUE(report.ok) << report.reason;
  EXPECT_GT(report.cupsJobId, 0);
  // The job's media as the scheduler took it.
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string printerUri = "ipp://localhost/printers/" + std::string(kQueue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", report.cupsJobId);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  ASSERT_NE(response, nullptr) << cupsLastErrorString();
  ipp_attribute_t* media = ippFindAttribute(response, "media", IPP_TAG_ZERO);
  ASSERT_NE(media, nullptr);
  EXPECT_STREQ(ippGetString(media, 0, nullptr), "na_number-10_4.125x9.5in");
  ippDelete(response);
  // The document as it reached the printer: the PDF, its page the envelope's.
  std::vector<std::string> jobs = printer_.waitForJobs(1, 30000);
  ASSERT_EQ(jobs.size(), 1u) << cupsDir_.read("log/error_log");
  EXPECT_EQ(jobs[0].substr(0, 5), "%PDF-");
  cupsDir_.write("received.pdf", jobs[0]);
  EXPECT_NE(test::shellOutput("pdfinfo " + cupsDir_.file("received.pdf")).find("684 x 297"), std::string::npos);
  EXPECT_NE(test::shellOutput("pdftotext " + cupsDir_.file("received.pdf") + " -").find("JANE ROE"), std::string::npos);
}

TEST_F(CupsPrinting, AQueueThatDoesNotExistGivesCupsReason) {
  RenderReport report = printThroughCups(test::pcl::envelope({}), "no_such_queue", {}, "x");
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.reason.find("no_such_queue"), std::string::npos) << report.reason;
}

}  // namespace
}  // namespace markat::render

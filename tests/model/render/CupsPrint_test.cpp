// Printing through CUPS: a scheduler of the test's own, the rendered PDF submitted through
// libcups. ippeveprinter (Debian cups-ipp-utils) needs DNS-SD, which a test machine may not
// run: the queue sends what it receives to a listener of the test's own instead, where the
// submitted PDF's MediaBox is checked, and the job's media is read back from the scheduler.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "model/render/PclFixtures.h"
#include "model/render/RenderClient.h"
#include "support/PrinterPeers.h"
#include "support/TempDir.h"

namespace markat::render {
namespace {

using namespace std::chrono_literals;

pid_t start(const std::vector<std::string>& args, const std::string& log) {
  pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen(log.c_str(), "w", stdout);
    std::freopen(log.c_str(), "a", stderr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

std::string output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "the CUPS test starts a scheduler and needs root";
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/pdfinfo"})
      if (::access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed (cups, poppler-utils)";
    ::chmod(dir_.path().c_str(), 0755);
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ipp"}) ::mkdir(dir_.file(sub).c_str(), 0777);
    dir_.write("cupsd.conf", "Listen " + dir_.file("cups.sock") + "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    dir_.write("cups-files.conf", "ServerRoot " + dir_.path() + "\nRequestRoot " + dir_.file("spool") + "\nCacheDir " +
                                      dir_.file("cache") + "\nStateDir " + dir_.file("state") + "\nTempDir " +
                                      dir_.file("tmp") + "\nErrorLog " + dir_.file("log/error_log") +
                                      "\nAccessLog " + dir_.file("log/access_log") + "\nPageLog " +
                                      dir_.file("log/page_log") + "\nSystemGroup root\n");
    ::setenv("CUPS_SERVER", dir_.file("cups.sock").c_str(), 1);
    cupsd_ = start({"/usr/sbin/cupsd", "-f", "-c", dir_.file("cupsd.conf"), "-s", dir_.file("cups-files.conf")},
                   dir_.file("log/cupsd.out"));
    bool added = false;
    for (int i = 0; i < 100 && !added; ++i) {
      std::this_thread::sleep_for(100ms);
      added = std::system(("/usr/sbin/lpadmin -p markat_pdf -E -v socket://127.0.0.1:" + std::to_string(listener_.port()) +
                           " >/dev/null 2>&1")
                              .c_str()) == 0;
    }
    ASSERT_TRUE(added) << "no queue: " << dir_.read("log/error_log");
  }

  void TearDown() override {
    for (pid_t pid : {cupsd_})
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    ::unsetenv("CUPS_SERVER");
  }

  test::TempDir dir_;
  test::TcpPrinter listener_;
  pid_t cupsd_ = -1;
};

TEST_F(CupsPrinting, TheEnvelopeArrivesAsPdfWithItsMedia) {
  RenderReport report = printThroughCups(test::pcl::envelope({}), "markat_pdf", {}, "MARKAT envelope");
  ASSERT_TRUE(report.ok) << report.reason;
  EXPECT_GT(report.cupsJobId, 0);
  // The job's media as the scheduler took it.
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/markat_pdf");
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", report.cupsJobId);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  ASSERT_NE(response, nullptr) << cupsLastErrorString();
  ipp_attribute_t* media = ippFindAttribute(response, "media", IPP_TAG_ZERO);
  ASSERT_NE(media, nullptr);
  EXPECT_STREQ(ippGetString(media, 0, nullptr), "na_number-10_4.125x9.5in");
  ippDelete(response);
  // The document as it reached the printer: the PDF, its page the envelope's.
  std::vector<std::string> jobs = listener_.waitForJobs(1, 30000);
  ASSERT_EQ(jobs.size(), 1u) << dir_.read("log/error_log");
  EXPECT_EQ(jobs[0].substr(0, 5), "%PDF-");
  dir_.write("received.pdf", jobs[0]);
  EXPECT_NE(output("pdfinfo " + dir_.file("received.pdf")).find("684 x 297"), std::string::npos);
  EXPECT_NE(output("pdftotext " + dir_.file("received.pdf") + " -").find("JANE ROE"), std::string::npos);
}

TEST_F(CupsPrinting, AQueueThatDoesNotExistGivesCupsReason) {
  RenderReport report = printThroughCups(test::pcl::envelope({}), "no_such_queue", {}, "x");
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.reason.find("no_such_queue"), std::string::npos) << report.reason;
}

}  // namespace
}  // namespace markat::render

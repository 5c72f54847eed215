/*
 * Drives the ports that turn a printer job into PDF or PNG files, and checks which destinations
 * they claim. A job is written in pieces, kept by the port and rendered only by finish(), so a
 * port dropped before that leaves no file and a failed finish() can be repeated. Destinations of
 * other kinds give a null port, while a malformed queue name is refused with an IoError on
 * opening.
 */
#include "program/RenderingPorts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/render/PclFixtures.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::app {
namespace {

// Empty page options stand for the default sizes, and relative file names are taken from the
// test's directory.
std::unique_ptr<platform::PrinterPort> open(const std::string& destination, const test::TempDir& dir) {
  return openRenderingPort(destination, dir.path(), {});
}

TEST(RenderingPorts, APdfPortPutsTheJobInTheFileOfTheDataDirectoryAsText) {
  test::TempDir dir;
  auto port = open("pdf:env.pdf", dir);
  ASSERT_NE(port, nullptr);
  std::string job = test::pcl::envelope({});
  // The cut at byte 100 takes no account of the job's commands, so the pieces must be joined
  // before they are interpreted.
  port->write(job.substr(0, 100));
  port->write(job.substr(100));
  port->finish();
  std::string text = test::shellOutput("pdftotext " + dir.file("env.pdf") + " -");
  EXPECT_NE(text.find("JANE ROE"), std::string::npos) << text;
  EXPECT_NE(text.find("ANYTOWN NY 12345"), std::string::npos) << text;
}

TEST(RenderingPorts, APngPortGivesAFilePerPageOfAListing) {
  test::TempDir dir;
  // A full path is accepted as well. The page number goes in front of the extension, so list.png
  // gives list-1.png and list-2.png but no file of the plain name.
  auto port = open("png:" + dir.file("list.png"), dir);
  ASSERT_NE(port, nullptr);
  port->write(test::pcl::listing(test::pcl::numberedRecords(30)));
  port->finish();
  EXPECT_TRUE(dir.exists("list-1.png"));
  EXPECT_TRUE(dir.exists("list-2.png"));
  EXPECT_FALSE(dir.exists("list-3.png"));
  EXPECT_FALSE(dir.exists("list.png"));
  // A PNG file begins with the byte 0x89 followed by these three letters, hence the start at 1.
  EXPECT_EQ(dir.read("list-2.png").substr(1, 3), "PNG");
}

TEST(RenderingPorts, AnAbandonedJobIsNeverRendered) {
  test::TempDir dir;
  {
    // The inner scope destroys the port without finish(), as when a print is given up.
    auto port = open("pdf:env.pdf", dir);
    port->write(test::pcl::envelope({}));
  }
  EXPECT_FALSE(dir.exists("env.pdf"));
}

// The trap reports the reason and repeats finish() once the user has put things right.
TEST(RenderingPorts, AFileThatCannotBeWrittenIsAPrinterNotRespondingInTheSystemsWordsAndTheJobIsKept) {
  test::TempDir dir;
  // The subdirectory does not exist yet, so the first finish() fails on opening the file.
  auto port = open("pdf:later/env.pdf", dir);
  port->write(test::pcl::envelope({}));
  try {
    port->finish();
    FAIL() << "rendered into a directory that does not exist";
  } catch (const platform::IoError& error) {
    EXPECT_EQ(error.condition, platform::IoCondition::PrinterNotResponding);
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
  }
  ASSERT_EQ(::mkdir(dir.file("later").c_str(), 0755), 0);
  // Nothing is written to the port again: the text found below comes from the job kept through the
  // failure.
  port->finish();
  EXPECT_NE(test::shellOutput("pdftotext " + dir.file("later/env.pdf") + " -").find("JANE ROE"), std::string::npos);
}

TEST(RenderingPorts, OtherDestinationsAreNotRenderingOnes) {
  test::TempDir dir;
  // Only a prefix with its colon counts, so pdf.prn is an ordinary file name.
  for (const char* destination : {"lp", "lp:office", "socket:printer", "/dev/usb/lp0", "capture.prn", "printer.prn",
                                  "pdf.prn"})
    EXPECT_EQ(open(destination, dir), nullptr) << destination;
}

TEST(RenderingPorts, AQueueNameIsCheckedAsForTheSpooler) {
  test::TempDir dir;
  try {
    // The semicolon is refused on opening, before a job is collected. The condition is Other
    // because the fault lies in the name and not in a printer.
    open("print:a;b", dir);
    FAIL() << "opened";
  } catch (const platform::IoError& error) {
    EXPECT_EQ(error.condition, platform::IoCondition::Other);
    EXPECT_NE(std::string(error.what()).find("print:a;b"), std::string::npos);
  }
}

}  // namespace
}  // namespace markat::app

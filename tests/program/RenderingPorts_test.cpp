/*
 * Checks the printer ports that turn a job of PCL bytes into PDF or PNG files: each test opens one
 * on a temporary directory, feeds it a fixture job and looks at what appears there. A job goes in
 * through write(), in one or more pieces, and is rendered at finish(); the same port can then take
 * another job or, after a failed finish(), repeat that call. One group of cases runs whole
 * commands instead, to see that a port's notices reach stderr. The PDF text checks need pdftotext
 * on the machine.
 */
#include "program/RenderingPorts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/labels/TemplateFiles.h"
#include "model/render/PclFixtures.h"
#include "support/CommandRun.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::app {
namespace {

std::unique_ptr<platform::PrinterPort> open(const std::string& destination, const test::TempDir& dir) {
  return openRenderingPort(destination, dir.path(), {});
}

TEST(RenderingPorts, APdfPortPutsTheJobInTheFileOfTheDataDirectoryAsText) {
  test::TempDir dir;
  auto port = open("pdf:env.pdf", dir);
  ASSERT_NE(port, nullptr);
  std::string job = test::pcl::envelope({});
  // Cut at byte 100 regardless of what stands there, so the port has to join the pieces before it
  // reads them.
  port->write(job.substr(0, 100));
  port->write(job.substr(100));
  port->finish();
  std::string text = test::shellOutput("pdftotext " + dir.file("env.pdf") + " -");
  EXPECT_NE(text.find("JANE ROE"), std::string::npos) << text;
  EXPECT_NE(text.find("ANYTOWN NY 12345"), std::string::npos) << text;
}

TEST(RenderingPorts, APngPortGivesAFilePerPageOfAListing) {
  test::TempDir dir;
  auto port = open("png:" + dir.file("list.png"), dir);
  ASSERT_NE(port, nullptr);
  port->write(test::pcl::listing(test::pcl::numberedRecords(30)));
  port->finish();
  EXPECT_TRUE(dir.exists("list-1.png"));
  EXPECT_TRUE(dir.exists("list-2.png"));
  EXPECT_FALSE(dir.exists("list-3.png"));
  EXPECT_FALSE(dir.exists("list.png"));
  // A PNG signature starts with a byte that is not a letter, so the three letters are read from
  // offset 1.
  EXPECT_EQ(dir.read("list-2.png").substr(1, 3), "PNG");
}

constexpr const char* kUsersScan = "the user's own scan, not a PNG MARKAT wrote";

// The pages of a longer job under the same name go; a file of the user's among them stays,
// and the port tells of it by the name the destination gave.
TEST(RenderingPorts, APngPortRemovesItsOwnStalePagesAndTellsOfTheUsersFilesItLeft) {
  test::TempDir dir;
  auto port = open("png:list.png", dir);
  port->write(test::pcl::listing(test::pcl::numberedRecords(60)));
  port->finish();
  ASSERT_TRUE(dir.exists("list-3.png"));
  EXPECT_TRUE(port->notices().empty());
  // Written after the first finish(), so the file is not in the way of the longer job and meets
  // only the second one.
  dir.write("list-4.png", kUsersScan);

  // The second job has a single page and so takes the plain name list.png, which leaves all the
  // numbered pages of the first job stale.
  port->write(test::pcl::envelope({}));
  port->finish();
  EXPECT_TRUE(dir.exists("list.png"));
  for (const char* stale : {"list-1.png", "list-2.png", "list-3.png"}) EXPECT_FALSE(dir.exists(stale)) << stale;
  EXPECT_EQ(dir.read("list-4.png"), kUsersScan);
  // Compared as a whole list: the three removed pages must not be mentioned, only the file that
  // stayed.
  EXPECT_EQ(port->notices(),
            std::vector<std::string>{"left list-4.png as it is: it is not a page MARKAT wrote for list.png"});
}

// Every command that prints to a png: destination says what render says of such a file.
struct PngCommandCase {
  const char* name;
  std::vector<std::string> words;
};

class PngDestinationOfACommand : public ::testing::TestWithParam<PngCommandCase> {};

TEST_P(PngDestinationOfACommand, TellsOfTheUsersFileItLeftAtAPageName) {
  const PngCommandCase& c = GetParam();
  // Only the labels command depends on the installed template files, so the envelopes case runs
  // even without them.
  if (c.words.front() == "labels" &&
      ::access((std::string(labels::InstalledTemplateDirectory) + "/paper-sizes.xml").c_str(), R_OK) != 0)
    GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  test::TempDir dir;
  // Each text is padded to 30 bytes: 8 + 22, then 9 + 21, which puts the lines at offsets 0, 30
  // and 60. The resize below fills the record with blanks to 150.
  std::string jane = "JANE ROE" + std::string(22, ' ') + "12 ELM ST" + std::string(21, ' ') + "ANYTOWN NY 12345";
  jane.resize(150, ' ');
  dir.write("ADDRESS.LST", jane);
  dir.write("out-1.png", kUsersScan);
  test::CapturedCommand command(dir.path());
  // The context keeps only a pointer to this object, so it has to outlive the run.
  const labels::TemplateSources installed{labels::InstalledTemplateDirectory, "", {}};
  command.context.templates = &installed;
  const test::CommandResult result = command.run(c.words);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(dir.exists("out.png"));
  EXPECT_EQ(dir.read("out-1.png"), kUsersScan);
  EXPECT_NE(result.err.find("left out-1.png as it is: it is not a page MARKAT wrote for out.png\n"),
            std::string::npos)
      << result.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, PngDestinationOfACommand,
                         ::testing::Values(PngCommandCase{"envelopes", {"envelopes", "--to", "png:out.png"}},
                                           PngCommandCase{"labels", {"labels", "--to", "png:out.png"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderingPorts, AnAbandonedJobIsNeverRendered) {
  test::TempDir dir;
  {
    // The inner block destroys the port with its job written but finish() never called; the file
    // is looked for only after that.
    auto port = open("pdf:env.pdf", dir);
    port->write(test::pcl::envelope({}));
  }
  EXPECT_FALSE(dir.exists("env.pdf"));
}

// The trap reports the reason and repeats finish() once the user has put things right.
TEST(RenderingPorts, AFileThatCannotBeWrittenIsAPrinterNotRespondingInTheSystemsWordsAndTheJobIsKept) {
  test::TempDir dir;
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
  // Nothing is written again, so the name found in the PDF can only come from the bytes kept
  // across the failed call.
  port->finish();
  EXPECT_NE(test::shellOutput("pdftotext " + dir.file("later/env.pdf") + " -").find("JANE ROE"), std::string::npos);
}

// A print queue and the spooler list each job by what it prints.
TEST(RenderingPorts, AJobIsTitledByItsKind) {
  EXPECT_EQ(printJobTitle(test::pcl::envelope({})), "MARKAT envelope");
  EXPECT_EQ(printJobTitle(test::pcl::listing(test::pcl::numberedRecords(2))), "MARKAT listing");
  // The literal is split after \x1b because E is a hex digit and would otherwise be read as part
  // of the escape.
  EXPECT_EQ(printJobTitle("\x1b" "E" "\x1b&l2A" "\x1b&a100h100VJANE ROE\f"), "MARKAT labels");
}

TEST(RenderingPorts, OtherDestinationsAreNotRenderingOnes) {
  test::TempDir dir;
  // The last names begin like a rendering prefix but lack the colon, so they must stay plain
  // files.
  for (const char* destination : {"lp", "lp:office", "socket:printer", "/dev/usb/lp0", "capture.prn", "printer.prn",
                                  "pdf.prn"})
    EXPECT_EQ(open(destination, dir), nullptr) << destination;
}

TEST(RenderingPorts, AQueueNameIsCheckedAsForTheSpooler) {
  test::TempDir dir;
  try {
    // A bad queue name throws already on opening, unlike the destinations above, which give a null
    // port.
    open("print:a;b", dir);
    FAIL() << "opened";
  } catch (const platform::IoError& error) {
    EXPECT_EQ(error.condition, platform::IoCondition::Other);
    EXPECT_NE(std::string(error.what()).find("print:a;b"), std::string::npos);
  }
}

}  // namespace
}  // namespace markat::app

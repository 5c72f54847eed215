/*
 * Checks the ports file in both directions: text to a PortsFile with a list of problems, and a
 * PortsFile back to text. Values that are not set stay empty in the PortsFile, and pageOptionsOf
 * fills in the default sizes only when pages are made. Lines with unknown keys are reported but
 * also carried along, so that reading, changing and writing again does not lose them.
 */
#include "model/settings/PortsFile.h"

#include <gtest/gtest.h>

#include "support/CaseLabel.h"
#include "support/TempDir.h"

namespace markat::app {
namespace {

TEST(PortsFile, ReadsEveryKeyInAnyCaseWithCrLfAndBlanks) {
  // The blank line is skipped without a problem, and the last line needs no line end. LPT1 to LPT3
  // land at indexes 0 to 2. A size takes the spelling of its table entry, so "dl" becomes "DL" and
  // "A4" becomes "a4".
  PortsFileReading reading =
      parsePortsFile("LPT1=lp:office\r\n\r\n  lpt3 = pdf:preview.pdf \nEnvelope=dl\npaper=A4");
  EXPECT_TRUE(reading.problems.empty()) << reading.problems.front();
  EXPECT_EQ(reading.ports.destinations[0], "lp:office");
  EXPECT_EQ(reading.ports.destinations[1], "");
  EXPECT_EQ(reading.ports.destinations[2], "pdf:preview.pdf");
  ASSERT_TRUE(reading.ports.envelope && reading.ports.paper);
  EXPECT_EQ(reading.ports.envelope->name, "DL");
  EXPECT_EQ(reading.ports.paper->name, "a4");
  render::PageOptions pages = pageOptionsOf(reading.ports);
  EXPECT_EQ(pages.envelope.ippMedia, "iso_dl_110x220mm");
  EXPECT_EQ(pages.paper.ippMedia, "iso_a4_210x297mm");
}

TEST(PortsFile, NoFileOrAnEmptyOneIsEveryDefault) {
  test::TempDir dir;
  platform::PosixFileSystem files(dir.path());
  PortsFileReading reading = readPortsFile(files);
  EXPECT_EQ(reading.ports, PortsFile{});
  EXPECT_TRUE(reading.problems.empty());
  // The sizes 10 and letter come from this step, not from the reading, whose envelope and paper
  // are still unset. That keeps defaults out of a file written later.
  render::PageOptions pages = pageOptionsOf(reading.ports);
  EXPECT_EQ(pages.envelope.name, "10");
  EXPECT_EQ(pages.paper.name, "letter");
  EXPECT_FALSE(dir.exists(PortsFileName));
}

struct BadLineCase {
  std::string line;
  std::string problemPart;
};

void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.line; }

class PortsFileBadLine : public ::testing::TestWithParam<BadLineCase> {};

// The line is left out, the lines around it are taken, and the report names the line.
TEST_P(PortsFileBadLine, IsReportedWithItsNumberAndNotTaken) {
  const BadLineCase& c = GetParam();
  PortsFileReading reading = parsePortsFile("LPT2=lp\n" + c.line + "\npaper=a4\n");
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_EQ(reading.problems[0].rfind("line 2: " + c.line + ": ", 0), 0u) << reading.problems[0];
  EXPECT_NE(reading.problems[0].find(c.problemPart), std::string::npos) << reading.problems[0];
  EXPECT_EQ(reading.ports.destinations[0], "");
  EXPECT_EQ(reading.ports.destinations[1], "lp");
  EXPECT_EQ(reading.ports.destinations[2], "");
  EXPECT_FALSE(reading.ports.envelope);
  ASSERT_TRUE(reading.ports.paper);
  EXPECT_EQ(reading.ports.paper->name, "a4");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PortsFileBadLine,
    ::testing::Values(BadLineCase{"LPT4=lp", "not LPT1"}, BadLineCase{"LPT1:=lp", "not LPT1"},
                      BadLineCase{"lp:office", "KEY=VALUE"}, BadLineCase{"LPT1=lp:a;reboot", "queue name"},
                      BadLineCase{"LPT3=", "empty"}, BadLineCase{"envelope=B5", "envelope size (10, 9, DL"},
                      BadLineCase{"envelope=a4", "not an envelope"}, BadLineCase{"paper=legal", "letter, a4"},
                      BadLineCase{"LPT2=pdf:twice.pdf", "given twice"},
                      BadLineCase{"label-order=city", "list, name or zip"}, BadLineCase{"labels=", "names no template"}),
    [](const ::testing::TestParamInfo<BadLineCase>& info) {
      return std::to_string(info.index) + "_" + test::caseLabel({info.param.line});
    });

TEST(PortsFile, WritesTheValuesThatAreSetAndReadsThemBack) {
  test::TempDir dir;
  platform::PosixFileSystem files(dir.path());
  PortsFile ports;
  ports.destinations[1] = "print:office";
  ports.envelope = render::findPageSize(render::PageKind::Envelope, "monarch");
  writePortsFile(files, ports);
  // Only values that are set get a line, and the size is written as its table spells it, not as it
  // was looked up.
  EXPECT_EQ(dir.read(PortsFileName), "LPT2=print:office\nenvelope=Monarch\n");
  PortsFileReading reading = readPortsFile(files);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.ports, ports);

  ports.destinations = {"lp", "", "png:env.png"};
  ports.paper = render::findPageSize(render::PageKind::Paper, "A4");
  // The second write replaces the whole file: LPT2 is now empty, so its old line has to be gone.
  writePortsFile(files, ports);
  EXPECT_EQ(dir.read(PortsFileName), "LPT1=lp\nLPT3=png:env.png\nenvelope=Monarch\npaper=a4\n");
  EXPECT_EQ(readPortsFile(files).ports, ports);
}

TEST(PortsFile, KeepsTheLabelKeysAndEveryLineItDoesNotKnowWhenItIsWrittenAgain) {
  test::TempDir dir;
  platform::PosixFileSystem files(dir.path());
  dir.write(PortsFileName, "LPT1=lp\r\ncolour=blue\nlabels= Avery L7160 \nLabel-Order=ZIP\nnot a key line\n");
  PortsFileReading reading = readPortsFile(files);
  EXPECT_EQ(reading.ports.labels, "Avery L7160");
  EXPECT_EQ(reading.ports.labelOrder, "zip");
  EXPECT_EQ(reading.problems.size(), 2u);
  EXPECT_EQ(reading.ports.keptLines, (std::vector<std::string>{"colour=blue", "not a key line"}));
  // The two unknown lines count as problems and are kept too. On writing, the known keys come
  // first in a fixed order with plain line feeds, and the kept lines follow unchanged. The
  // template name keeps its case and loses its outer blanks, while "ZIP" is stored as "zip".
  PortsFile ports = reading.ports;
  ports.labelOrder = "name";
  writePortsFile(files, ports);
  EXPECT_EQ(dir.read(PortsFileName), "LPT1=lp\nlabels=Avery L7160\nlabel-order=name\ncolour=blue\nnot a key line\n");
  EXPECT_EQ(readPortsFile(files).ports, ports);
}

}  // namespace
}  // namespace markat::app

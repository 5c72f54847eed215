/*
 * Runs the markat program's render command in a temporary directory and judges it from outside:
 * exit status, the exact words on stderr, and the files left behind. PDF results are read back
 * through pdftotext and pdfinfo, PNG results through their header bytes. Successful runs come
 * first, then the refusal to overwrite the capture, then two parameterised suites that keep status
 * 1 (the work failed) apart from status 2 (the words of the command were wrong). Each test writes
 * its own capture, so no test depends on another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "model/render/PclFixtures.h"
#include "platform/DirectoryLock.h"
#include "support/CaseLabel.h"
#include "support/CommandRun.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

// The final "-" makes pdftotext write to standard output, where shellOutput picks the text up,
// instead of to a file beside the PDF.
std::string pdfText(const TempDir& dir, const std::string& name) { return shellOutput("pdftotext " + dir.file(name) + " -"); }
std::string pdfInfo(const TempDir& dir, const std::string& name) { return shellOutput("pdfinfo " + dir.file(name)); }

TEST(RenderCommand, APageForEachEnvelopeAndTheListingsPagesBesideTheCapture) {
  TempDir dir;
  pcl::Envelope second;
  second.lines[0] = "RICHARD MILES";
  // The thirty records fill two listing pages, so the job is 1 + 2 + 1 = 4 pages. Putting the
  // listing between the envelopes shows that different kinds of page can follow each other in one
  // capture.
  dir.write("LPT1.PRN", pcl::envelope({}) + pcl::listing(pcl::numberedRecords(30)) + pcl::envelope(second));
  CommandResult result = runMarkatCommand(dir.path(), {"render", "LPT1.PRN"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "wrote LPT1.pdf: 4 pages (2 envelopes, 1 listing)\n");
  EXPECT_EQ(result.out, "");
  EXPECT_NE(pdfInfo(dir, "LPT1.pdf").find("Pages:           4"), std::string::npos);
  std::string text = pdfText(dir, "LPT1.pdf");
  // The PDF keeps the order of the capture: the first envelope's name comes before the last one's.
  EXPECT_LT(text.find("JANE ROE"), text.find("RICHARD MILES"));
}

TEST(RenderCommand, ThePageOptionsComeFromThePortsFileAndTheCommandLineOverridesThem) {
  TempDir dir;
  // The settings are found in the directory the command runs in; no option names the file.
  dir.write("MARKAT.PRT", "envelope=DL\n");
  dir.write("env.prn", pcl::envelope({}));
  ASSERT_EQ(runMarkatCommand(dir.path(), {"render", "env.prn"}).status, 0);
  // Sizes are in points, 72 to the inch: DL is 220 by 110 mm, and 220 / 25.4 * 72 = 623.622.
  EXPECT_NE(pdfInfo(dir, "env.pdf").find("623.622 x 311.811"), std::string::npos) << pdfInfo(dir, "env.pdf");
  ASSERT_EQ(runMarkatCommand(dir.path(), {"render", "--envelope", "monarch", "--output", "m.pdf", "env.prn"}).status,
            0);
  // Monarch is 7.5 by 3.875 inches, so 540 by 279 points: the option wins although the file still
  // says DL.
  EXPECT_NE(pdfInfo(dir, "m.pdf").find("540 x 279"), std::string::npos) << pdfInfo(dir, "m.pdf");
}

TEST(RenderCommand, PngOutputGivesAFilePerPageAtTheDpiAskedFor) {
  TempDir dir;
  dir.write("list.prn", pcl::listing(pcl::numberedRecords(30)));
  CommandResult result = runMarkatCommand(dir.path(), {"render", "--output", "list.png", "--dpi", "100", "list.prn"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "wrote list-1.png, list-2.png: 2 pages (0 envelopes, 1 listing)\n");
  // IHDR's width, big-endian at byte 16: US Letter at 100 dpi.
  std::string png = dir.read("list-2.png");
  // A PNG's signature takes 8 bytes, the first chunk's length and type 8 more, and width and
  // height the next 8, so 24 bytes must exist before any are indexed.
  ASSERT_GT(png.size(), 24u);
  // Only the low two of the width's four bytes are needed: 850 is 3 * 256 + 82. The casts keep a
  // byte above 127 from turning negative where char is signed.
  EXPECT_EQ((static_cast<unsigned char>(png[18]) << 8) | static_cast<unsigned char>(png[19]), 850);
}

TEST(RenderCommand, SaysWhichEscapesItSkippedAndRendersTheRest) {
  TempDir dir;
  std::string job = pcl::envelope({});
  // The first inserted escape takes five bytes, 2 to 6, so the second starts at 7. These are the
  // offsets the message must report, counted from the start of the capture.
  job.insert(2, "\x1b&k2G\x1b*v1T");
  dir.write("odd.prn", job);
  CommandResult result = runMarkatCommand(dir.path(), {"render", "odd.prn"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("skipped 2 escapes the renderer does not know: ESC &k2G at byte 2, ESC *v1T at byte 7\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(pdfText(dir, "odd.pdf").find("JANE ROE"), std::string::npos);
}

TEST(RenderCommand, TakesNoLockAndReadsNoList) {
  TempDir dir;
  // The lock is held by this object until the test ends, so it is still taken while render runs,
  // and render has to succeed regardless.
  platform::DirectoryLock fullScreen(dir.path());
  ASSERT_TRUE(fullScreen.acquired());
  dir.write("LPT2.PRN", pcl::envelope({}));
  EXPECT_EQ(runMarkatCommand(dir.path(), {"render", "LPT2.PRN"}).status, 0);
  EXPECT_TRUE(dir.exists("LPT2.pdf"));
  EXPECT_FALSE(dir.exists("ADDRESS.LST"));
}

// However the output reaches the capture (another spelling, a link, a page of a PNG
// rendering), the capture stays as it was and nothing is rendered.
TEST(RenderCommand, RefusesAnyOutputThatIsTheCaptureItself) {
  // The message must use the name as the command arrived at it, so named can differ from capture,
  // as with link.pdf.
  struct Case {
    std::string capture;
    std::vector<std::string> words;
    std::string named;
  };
  const std::string listing = pcl::listing(pcl::numberedRecords(30));  // two pages
  // In the fourth case no output is given: the default name for link.pdf is link.pdf itself, which
  // leads to cap.pdf. In the last two, list.png stands for list-1.png and list-2.png, and just one
  // of those pages is the capture.
  for (const Case& c : {Case{"cap.pdf", {"./cap.pdf", "--output", "cap.pdf"}, "cap.pdf"},
                        Case{"cap.pdf", {"cap.pdf", "--output", "sub/../cap.pdf"}, "sub/../cap.pdf"},
                        Case{"cap.pdf", {"cap.pdf", "--output", "link.pdf"}, "link.pdf"},
                        Case{"cap.pdf", {"link.pdf"}, "link.pdf"},
                        Case{"list-2.png", {"list-2.png", "--output", "list.png"}, "list-2.png"},
                        Case{"list-1.png", {"list-1.png", "--output", "./list.png"}, "./list-1.png"}}) {
    SCOPED_TRACE(c.words.front() + " " + c.named);
    TempDir dir;
    // The captures named .png hold the two-page listing because a second page is needed to reach
    // list-2.png. Their content is printer data whatever the extension says.
    dir.write(c.capture, c.capture.ends_with(".png") ? listing : pcl::envelope({}));
    // The directory has to exist, or the path sub/../cap.pdf would not resolve to the capture.
    std::filesystem::create_directory(dir.file("sub"));
    ASSERT_EQ(::symlink(c.capture.c_str(), dir.file("link.pdf").c_str()), 0);
    std::vector<std::string> words{"render"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    CommandResult result = runMarkatCommand(dir.path(), words);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.named + " would replace the capture file itself"), std::string::npos) << result.err;
    EXPECT_EQ(dir.read(c.capture), c.capture.ends_with(".png") ? listing : pcl::envelope({}));
    // A page file may exist only if it is the capture. With list-2.png as the capture, list-1.png
    // must be absent, so all page names have to be checked before the first page is written.
    EXPECT_FALSE(dir.exists("list.png") || dir.exists("list-1.png") != (c.capture == "list-1.png") ||
                 dir.exists("list-2.png") != (c.capture == "list-2.png"));
  }
}

struct FailureCase {
  std::string name;
  std::string capture;  // written as CAPTURE unless empty
  std::vector<std::string> words;
  std::string messagePart;
};

// Test reports show the case's name instead of the raw escape bytes of its capture.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class RenderCommandFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RenderCommandFailure, IsStatusOneWithTheReason) {
  TempDir dir;
  const FailureCase& c = GetParam();
  // With an empty capture no file is made, and the case's words name a missing file or the
  // directory itself.
  if (!c.capture.empty()) dir.write("CAPTURE", c.capture);
  std::vector<std::string> words{"render"};
  words.insert(words.end(), c.words.begin(), c.words.end());
  CommandResult result = runMarkatCommand(dir.path(), words);
  EXPECT_EQ(result.status, 1);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(result.err.rfind("markat render: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(c.messagePart), std::string::npos) << result.err;
  EXPECT_FALSE(dir.exists("CAPTURE.pdf"));
}

// A capture with nothing but a reset is recognised yet has no page, while plain text is not
// recognised at all. The last case names CAPTURE.pdf twice though only CAPTURE is written, so the
// clash of names must be reported ahead of the missing file.
INSTANTIATE_TEST_SUITE_P(
    Runs, RenderCommandFailure,
    ::testing::Values(
        FailureCase{"missing", "", {"LPT1.PRN"}, "cannot read LPT1.PRN: No such file or directory"},
        FailureCase{"directory", "", {"."}, "cannot read .: Is a directory"},
        FailureCase{"nothing_printed", "\x1b" "E", {"CAPTURE"}, "CAPTURE prints no page"},
        FailureCase{"not_a_capture", "JANE ROE\r\n12 ELM ST\r\n", {"CAPTURE"},
                    "CAPTURE does not look like a printer capture"},
        FailureCase{"output_cannot_be_written", pcl::envelope({}), {"--output", "gone/x.pdf", "CAPTURE"},
                    "No such file or directory"},
        FailureCase{"output_is_the_capture", pcl::envelope({}), {"--output", "CAPTURE.pdf", "CAPTURE.pdf"},
                    "would replace the capture file"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

struct UsageCase {
  std::vector<std::string> words;
  std::string messagePart;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  for (const std::string& word : c.words) *os << word << ' ';
}

class RenderCommandUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RenderCommandUsage, IsStatusTwoWithALineAndWritesNothing) {
  TempDir dir;
  // A good capture is present, so the refusal can come only from the words of the command.
  dir.write("LPT1.PRN", pcl::envelope({}));
  std::vector<std::string> words{"render"};
  words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
  CommandResult result = runMarkatCommand(dir.path(), words);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err.rfind("markat render: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(GetParam().messagePart), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("(markat render --help shows how)"), std::string::npos);
  EXPECT_FALSE(dir.exists("LPT1.pdf"));
}

// The dpi cases sit below and above the range 72 to 1200, and "300dpi" shows that trailing letters
// are not ignored. In the last but one case --output takes LPT1.pdf as its value, which leaves no
// capture file.
INSTANTIATE_TEST_SUITE_P(
    Words, RenderCommandUsage,
    ::testing::Values(UsageCase{{}, "give the capture file"}, UsageCase{{"LPT1.PRN", "LPT2.PRN"}, "one capture file"},
                      UsageCase{{"--envelope", "B5", "LPT1.PRN"}, "not an envelope size"},
                      UsageCase{{"--paper", "legal", "LPT1.PRN"}, "not a paper size"},
                      UsageCase{{"--output", "x.png", "--dpi", "20", "LPT1.PRN"}, "from 72 to 1200"},
                      UsageCase{{"--output", "x.png", "--dpi", "5000", "LPT1.PRN"}, "from 72 to 1200"},
                      UsageCase{{"--output", "x.png", "--dpi", "300dpi", "LPT1.PRN"}, "from 72 to 1200"},
                      UsageCase{{"--dpi", "300", "LPT1.PRN"}, "--dpi is for PNG output"},
                      UsageCase{{"--output", "x.tiff", "LPT1.PRN"}, "ends in .pdf or .png"},
                      UsageCase{{"--output", "LPT1.pdf"}, "give the capture file"},
                      UsageCase{{"--output"}, "--output"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) {
      std::string joined;
      for (const std::string& word : info.param.words) joined += word + " ";
      // The index keeps the test names unique even if two word lists give the same label.
      return std::to_string(info.index) + "_" + caseLabel({joined});
    });

}  // namespace
}  // namespace markat::test

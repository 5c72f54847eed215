// What render writes and removes: only PNG pages of its own (marked), a bounded number
// of pages for any input, and streams written where they are.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/render/PclFixtures.h"
#include "model/render/StalePages.h"
#include "support/CommandRun.h"
#include "support/ShellOutput.h"
#include "support/Tmux.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string twoEnvelopes() {
  pcl::Envelope second;
  second.lines[0] = "RICHARD MILES";
  return pcl::envelope({}) + pcl::envelope(second);
}

// The user's own files at the names of pages are left, and said to be; MARKAT's pages of
// an earlier, longer job under the same name go.
TEST(RenderPages, AStalePageIsRemovedOnlyWhenItCarriesTheJobsMark) {
  TempDir dir;
  dir.write("cap.prn", pcl::listing(pcl::numberedRecords(90)));  // four pages
  ASSERT_EQ(runMarkatCommand(dir.path(), {"render", "--dpi", "72", "--output", "scan.png", "cap.prn"}).status, 0);
  for (const char* page : {"scan-1.png", "scan-2.png", "scan-3.png", "scan-4.png"})
    EXPECT_TRUE(render::carriesPageMark(dir.file(page), dir.file("scan.png"))) << page;
  dir.write("scan.png", "the user's own scan");
  dir.write("scan-4.png", "the user's fourth scan");

  dir.write("cap.prn", twoEnvelopes());
  CommandResult result = runMarkatCommand(dir.path(), {"render", "--dpi", "72", "--output", "scan.png", "cap.prn"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(holds(result.err, "left " + dir.path() + "/scan.png as it is: it is not a page MARKAT wrote for scan.png"))
      << result.err;
  EXPECT_TRUE(holds(result.err, "left " + dir.path() + "/scan-4.png as it is")) << result.err;
  EXPECT_EQ(dir.read("scan.png"), "the user's own scan");
  EXPECT_EQ(dir.read("scan-4.png"), "the user's fourth scan");
  EXPECT_FALSE(dir.exists("scan-3.png"));
  EXPECT_TRUE(render::carriesPageMark(dir.file("scan-2.png"), dir.file("scan.png")));
  // Another job's mark is not this one's.
  EXPECT_FALSE(render::carriesPageMark(dir.file("scan-2.png"), dir.file("other.png")));
}

struct BombCase {
  const char* name;
  std::string capture;
  std::vector<std::string> options;
  std::string said;
};

// markat render in a shell under a limit on its address space (none under the
// sanitizers, whose runtime needs all of it): what it said, then "status N".
std::string renderUnderMemoryLimit(const TempDir& dir, const std::vector<std::string>& words) {
  std::string command = "(";
#ifndef __SANITIZE_ADDRESS__
  command += "ulimit -v 400000; ";
#endif
  command += "cd " + shellQuote(dir.path()) + " && " + shellQuote(MARKAT_BINARY) + " render";
  for (const std::string& word : words) command += " " + shellQuote(word);
  return shellOutput(command + " 2>&1; echo status $?)");
}

class RenderBomb : public ::testing::TestWithParam<BombCase> {};

// A few bytes can ask for pages without end: the rendering stops at its bound, says so,
// and ends with status 1, in bounded memory.
TEST_P(RenderBomb, StopsAtTheBoundWithAMessageAndStatusOne) {
  TempDir dir;
  dir.write("bomb.prn", GetParam().capture);
  std::vector<std::string> words = GetParam().options;
  words.push_back("bomb.prn");
  const std::string said = renderUnderMemoryLimit(dir, words);
  EXPECT_TRUE(holds(said, GetParam().said + "\nstatus 1\n")) << said;
  EXPECT_FALSE(holds(said, "bad_alloc")) << said;
}

const std::string kPdfStopped = "holds more than 10000 pages: rendering stopped there";
const std::string kPngStopped = "holds more than 1000 pages: rendering stopped there";

INSTANTIATE_TEST_SUITE_P(
    Bombs, RenderBomb,
    ::testing::Values(BombCase{"FormFeedsToPdf", "\x1b""E" + std::string(20000, '\f'), {}, kPdfStopped},
                      BombCase{"MegabyteOfFormFeedsToPdf", "\x1b""E" + std::string(1 << 20, '\f'), {}, kPdfStopped},
                      BombCase{"TenMegabytesOfFormFeedsToPdf", "\x1b""E" + std::string(10 << 20, '\f'), {}, kPdfStopped},
                      BombCase{"FormFeedsToPng", "\x1b""E" + std::string(1500, '\f'), {"--dpi", "72", "--output", "b.png"},
                               kPngStopped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderBounds, TheFirstTenThousandPagesAreWrittenAndNoMore) {
  TempDir dir;
  dir.write("bomb.prn", "\x1b""E" + std::string(20000, '\f'));
  ASSERT_EQ(runMarkatCommand(dir.path(), {"render", "bomb.prn"}).status, 1);
  EXPECT_TRUE(holds(shellOutput("pdfinfo " + dir.file("bomb.pdf")), "Pages:           10000"));
  dir.write("few.prn", "\x1b""E" + std::string(1500, '\f'));
  ASSERT_EQ(runMarkatCommand(dir.path(), {"render", "--dpi", "72", "--output", "few.png", "few.prn"}).status, 1);
  EXPECT_TRUE(dir.exists("few-1000.png"));
  EXPECT_FALSE(dir.exists("few-1001.png"));
}

TEST(RenderBounds, AnInputOverOneGibibyteIsNotRead) {
  TempDir dir;
  ASSERT_EQ(::truncate((dir.write("huge.prn", ""), dir.file("huge.prn")).c_str(), (off_t{1} << 30) + 1), 0);
  CommandResult result = runMarkatCommand(dir.path(), {"render", "huge.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "markat render: huge.prn is larger than 1 GiB: it is not read\n");
  EXPECT_FALSE(dir.exists("huge.pdf"));
}

// An endless input under a limit on the address space: a clear message, not a crash.
TEST(RenderBounds, AnEndlessInputRunsOutOfMemoryWithAMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' runtime needs an address space without a limit";
#endif
  TempDir dir;
  const std::string said = renderUnderMemoryLimit(dir, {"--output", "zero.pdf", "/dev/zero"});
  EXPECT_TRUE(holds(said, "markat render: not enough memory to read /dev/zero\nstatus 1")) << said;
}

TEST(RenderOutput, AStreamTakesThePdfWhereItIs) {
  TempDir dir;
  dir.write("env.prn", pcl::envelope({}));
  const std::string said =
      shellOutput("cd " + dir.path() + " && " + MARKAT_BINARY + " render --output /dev/stdout env.prn | head -c 5");
  EXPECT_TRUE(said.starts_with("%PDF-")) << said;
  // A PNG stream takes one page.
  dir.write("two.prn", twoEnvelopes());
  ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
  CommandResult result = runMarkatCommand(dir.path(), {"render", "--output", "pipe.png", "two.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "takes one PNG page, and the job has 2")) << result.err;
}

TEST(RenderOutput, ANewFilesModeFollowsTheUmask) {
  TempDir dir;
  dir.write("env.prn", pcl::envelope({}));
  const mode_t saved = ::umask(077);
  CommandResult result = runMarkatCommand(dir.path(), {"render", "env.prn"});
  ::umask(saved);
  ASSERT_EQ(result.status, 0) << result.err;
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("env.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace markat::test

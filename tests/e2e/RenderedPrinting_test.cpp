// A port that renders, from the full-screen program in a real terminal: the PDF preview
// of a printed envelope, the renderer's libraries loaded only at the first print (and
// libcups not for a file), the ports file that `markat port` writes, and the job id of an
// envelope sent to a print queue.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "model/lists/AddressRecord.h"
#include "support/CommandRun.h"
#include "support/PrivateCups.h"
#include "support/ScreenSessionHelpers.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

constexpr const char* kStatusText = "T MARGIN= 2.2\"";

std::string mapsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool waitForFile(const TempDir& dir, const std::string& name) {
  for (int tries = 0; tries < 200 && !dir.exists(name); ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return dir.exists(name);
}

// Record 1 printed with F4 from the record display, which waits for hot keys alone.
void printRecordOne(TmuxPane& pane) {
  pane.sendKeys({"s"});
  ASSERT_TRUE(pane.waitForText("JANE ROE")) << pane.dump();
  pane.sendKeys({"F4"});
  ASSERT_TRUE(pane.waitForText("Enter Record Number To Print:")) << pane.dump();
  pane.sendText("1");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("If none desired, press ENTER.")) << pane.dump();
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("or Q to abort.")) << pane.dump();
  pane.sendKeys({"Space"});
}

const std::string kJane = recordBytes(db::makeRecord({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}));

class RenderedPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
    dir.write("ADDRESS.LST", kJane);
  }

  TempDir dir;
};

TEST_F(RenderedPrinting, AnEnvelopePrintedToPdfIsThereToViewAndTheRendererLoadsOnlyThen) {
  TmuxServer tmux;
  // Not started with exec, so that the shell records the exit status.
  TmuxPane pane = tmux.start(dir.path(), shellQuote(MARKAT_BINARY) + " --lpt1 pdf:preview.pdf");
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  const pid_t markat = pane.pid();
  const std::string atStart = mapsOf(markat);
  ASSERT_FALSE(atStart.empty());
  for (const char* library : {"libcairo", "libfontconfig", "libcups", "libicu", "markat_render"})
    EXPECT_EQ(atStart.find(library), std::string::npos) << library << " is loaded at start-up";

  printRecordOne(pane);
  ASSERT_TRUE(waitForFile(dir, "preview.pdf")) << pane.dump();
  const std::string text = shellOutput("pdftotext " + shellQuote(dir.file("preview.pdf")) + " -");
  EXPECT_NE(text.find("JANE ROE"), std::string::npos) << text;
  EXPECT_NE(text.find("ANYTOWN NY 12345"), std::string::npos) << text;
  const std::string afterPrinting = mapsOf(markat);
  EXPECT_NE(afterPrinting.find("markat_render.so"), std::string::npos);
  // Only a job for CUPS brings in libcups.
  EXPECT_EQ(afterPrinting.find("libcups"), std::string::npos);
  EXPECT_EQ(afterPrinting.find("markat_print.so"), std::string::npos);
  EXPECT_FALSE(dir.exists("LPT1.PRN"));

  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

TEST_F(RenderedPrinting, ThePortsFileLeadsThePortAndThePortScreenSaysWhere) {
  CommandResult set = runMarkatCommand(dir.path(), {"port", "LPT1", "pdf:preview.pdf"});
  ASSERT_EQ(set.status, 0) << set.err;
  TmuxServer tmux;
  TmuxPane pane = tmux.start(dir.path(), "exec " + shellQuote(MARKAT_BINARY));
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  pane.sendKeys({"c"});
  ASSERT_TRUE(pane.waitForText("rinter Port")) << pane.dump();
  pane.sendKeys({"p"});
  ASSERT_TRUE(pane.waitForText("LPT1: pdf:preview.pdf")) << pane.dump();
  EXPECT_EQ(pane.screen().text(20, 24, 44), "LPT1: pdf:preview.pdf");
  EXPECT_EQ(pane.screen().text(21, 24, 42), "LPT2: file LPT2.PRN");
}

// The print scheduler of the test's own, its queue sending to a listener of the test's.
class RenderedPrintingThroughCups : public PrivateCupsTest {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
    PrivateCupsTest::SetUp();
    dir.write("ADDRESS.LST", kJane);
  }

  TempDir dir;
};

// Row 23 names the job the scheduler took, until a key (or a few seconds) lets the menu back.
TEST_F(RenderedPrintingThroughCups, AnEnvelopeSentToAQueueNamesItsJobOnRow23) {
  TmuxServer tmux;
  TmuxPane pane = tmux.start(dir.path(), shellQuote(MARKAT_BINARY) + " --lpt1 print:" + kQueue,
                             {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "CUPS_SERVER=" + cupsDir_.file("cups.sock")});
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  printRecordOne(pane);
  const std::string sentAs = "sent as job " + std::string(kQueue) + "-";
  ASSERT_TRUE(pane.waitUntil([&](const std::vector<std::string>& lines) {
    return lines.size() >= 23 && lines[22].find(sentAs) != std::string::npos;
  }, 30s)) << pane.dump();
  const TerminalScreen screen = pane.screen();
  EXPECT_EQ(screen.text(23, 5, 4 + static_cast<int>(sentAs.size())), sentAs) << pane.dump();
  EXPECT_EQ(screen.at(23, 5).pcForeground(), 15);
  // The job the row names is the scheduler's, and the printer got the envelope from it.
  std::string job = screen.text(23, 17);
  job = job.substr(0, job.find(' '));
  EXPECT_NE(shellOutput("/usr/bin/lpstat -W all -o " + std::string(kQueue)).find(job + " "), std::string::npos) << job;
  const std::vector<std::string> received = printer_.waitForJobs(1, 30000);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(received[0].starts_with("%PDF")) << received[0].substr(0, 16);

  pane.sendKeys({"Space"});
  ASSERT_TRUE(pane.waitUntil([&](const std::vector<std::string>& lines) {
    return !linesHold(lines, sentAs) && linesHold(lines, "EXit to DOS");
  })) << pane.dump();
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

}  // namespace
}  // namespace markat::test

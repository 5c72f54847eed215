// A port that renders, from the full-screen program in a real terminal: the PDF preview
// of a printed envelope, the renderer's libraries loaded only at the first print (and
// libcups not for a file), and the ports file that `markat port` writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "model/lists/AddressRecord.h"
#include "support/CommandRun.h"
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

class RenderedPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
    const db::AddressRecord jane = db::makeRecord({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"});
    dir.write("ADDRESS.LST", std::string(jane.bytes.data(), db::RecordSize));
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

  // From the record display, which waits for hot keys alone.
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

}  // namespace
}  // namespace markat::test

// The commands as build/markat runs them in a terminal: the lock against a running
// full-screen copy, and progress where stderr is a terminal.
#include <gtest/gtest.h>

#include "support/GeneratedContacts.h"
#include "support/Session.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

// The margin shown when no settings file says otherwise. A test that stores another top margin in
// the directory could not wait for this text.
constexpr const char* kStatusText = "T MARGIN= 2.2\"";

class CommandsInATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  }

  TmuxPane startCommand(const std::string& arguments) {
    return tmux.start(dir.path(), shellQuote(MARKAT_BINARY) + " " + arguments);
  }

  // Members are destroyed in reverse order, so the terminal server goes while the directory still
  // exists.
  TempDir dir;
  TmuxServer tmux;
};

TEST_F(CommandsInATerminal, ImportRefusesWhileTheFullScreenProgramRunsInTheDirectory) {
  dir.write("ADDRESS.LST", listBytes({{"ANN"}}));
  dir.write("some.vcf", generatedVCards(3));
  TmuxPane fullScreen = tmux.start(dir.path(), shellQuote(MARKAT_BINARY));
  // The import must not start before the main screen shows, or it could run before the other copy
  // holds the lock.
  ASSERT_TRUE(fullScreen.waitForText(kStatusText)) << fullScreen.dump();

  TmuxPane import = startCommand("import some.vcf");
  EXPECT_EQ(import.waitForExit(), 1) << import.dump();
  EXPECT_TRUE(import.waitForOutput("in use by another copy of MARKAT")) << import.dump();
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"ANN"}}));

  // Once the full-screen copy has gone, the same command works.
  fullScreen.sendKeys({"x"});
  // Waiting for the exit matters: the lock may still be held just after the key is sent. The
  // status itself is not checked here.
  ASSERT_TRUE(fullScreen.waitForExit().has_value()) << fullScreen.dump();
  TmuxPane again = startCommand("import some.vcf");
  EXPECT_EQ(again.waitForExit(), 0) << again.dump();
  // ANN and the three imported cards make four records of 150 bytes, 600 in all.
  EXPECT_EQ(dir.read("ADDRESS.LST").size(), 4u * 150u);
}

TEST_F(CommandsInATerminal, EnvelopesShowProgressOnATerminal) {
  dir.write("ADDRESS.LST", listBytes({{"ANN", "1 A ST"}, {"BOB", "2 B ST"}, {"CAROL", "3 C ST"}}));
  TmuxPane run = startCommand("envelopes --to out.prn");
  EXPECT_EQ(run.waitForExit(), 0) << run.dump();
  // Three records give three envelopes, so the last count shown is 3/3.
  EXPECT_TRUE(run.waitForOutput("3/3")) << run.dump();
  EXPECT_TRUE(run.waitForOutput("sent 3 envelopes to out.prn")) << run.dump();
}

}  // namespace
}  // namespace markat::test

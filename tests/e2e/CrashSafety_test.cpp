// The real program killed with SIGKILL at random moments while it compacts a large list:
// the list is always whole, in its old or its compacted form, and the next start works.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "support/Session.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

constexpr const char* kBanner = "ENVELOPE PRINTING ON THE DESKJET PRINTER";

// 30000 records (4.5 MB), every third deleted: compaction takes long enough to be hit.
std::string bigList() {
  std::string bytes;
  for (int i = 1; i <= 30000; ++i)
    bytes += listBytes({{i % 3 == 0 ? " deleted" : "NAME " + std::to_string(i), "ROAD " + std::to_string(i)}});
  return bytes;
}

std::string compacted(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at + 150 <= bytes.size(); at += 150)
    if (bytes[at] != ' ') out.append(bytes, at, 150);
  return out;
}

class CrashSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed";
  }

  TmuxPane startMarkat(TmuxServer& server, const TempDir& dir) {
    TmuxPane pane = server.start(dir.path(), shellQuote(MARKAT_BINARY));
    EXPECT_TRUE(pane.waitForText(kBanner)) << pane.dump();
    return pane;
  }

  // After a kill: a fresh start shows the main screen, and leaving compacts the list.
  void expectNextRunWorks(const TempDir& dir, const std::string& list, const std::string& expected) {
    TmuxServer server;
    TmuxPane pane = startMarkat(server, dir);
    pane.sendText("x");
    EXPECT_EQ(pane.waitForExit(60s), std::optional<int>(0)) << pane.dump();
    EXPECT_EQ(dir.read(list), expected);
    EXPECT_FALSE(dir.exists("ADD$$$$$.LST"));
  }
};

TEST_F(CrashSafety, KilledWhileCompactingAtExit) {
  const std::string old = bigList(), compact = compacted(old);
  std::mt19937 rng(424242);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    dir.write("ADDRESS.LST", old);
    TmuxServer server;
    TmuxPane pane = startMarkat(server, dir);
    pid_t pid = pane.pid();
    pane.sendText("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 120)(rng)));
    ::kill(pid, SIGKILL);
    pane.waitForExit(10s);
    const std::string after = dir.read("ADDRESS.LST");
    EXPECT_TRUE(after == old || after == compact) << "the list was " << after.size() << " bytes";
    expectNextRunWorks(dir, "ADDRESS.LST", compact);
  }
}

TEST_F(CrashSafety, KilledWhileSwitchingLists) {
  const std::string old = bigList(), compact = compacted(old);
  const std::string current = listBytes({{"KEEP ME", "1 MAIN ST"}});
  std::mt19937 rng(777);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    dir.write("ADDRESS.LST", current);
    dir.write("OTHER.LST", old);
    TmuxServer server;
    TmuxPane pane = startMarkat(server, dir);
    pid_t pid = pane.pid();
    pane.sendText("d");
    ASSERT_TRUE(pane.waitForText("Type your choice here:")) << pane.dump();
    pane.sendText("other");
    pane.sendKeys({"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 250)(rng)));
    ::kill(pid, SIGKILL);
    pane.waitForExit(10s);
    const std::string after = dir.read("OTHER.LST");
    EXPECT_TRUE(after == old || after == compact) << "OTHER.LST was " << after.size() << " bytes";
    EXPECT_EQ(dir.read("ADDRESS.LST"), current);
    // The settings are written only on a normal exit, so ADDRESS.LST is still current.
    expectNextRunWorks(dir, "ADDRESS.LST", current);
  }
}

}  // namespace
}  // namespace markat::test

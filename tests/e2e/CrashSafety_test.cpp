// The real program killed with SIGKILL at random moments while it compacts a large list:
// the list is always whole, in its old or its compacted form, and the next start works.
// The same for a capture file while a print job is appended to it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

// markat envelopes to a capture file, as a process of its own; its pid.
pid_t startEnvelopes(const TempDir& dir, const std::string& capture) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    ::freopen("/dev/null", "w", stderr);
    ::execl(MARKAT_BINARY, MARKAT_BINARY, "envelopes", "--to", capture.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// A capture file takes a job whole: a kill at any moment leaves it as it was or with the
// whole job after the old ones, never a part of it.
TEST(CaptureCrashSafety, KilledWhileAppendingAJobLeavesTheOldFileOrTheWholeJob) {
  TempDir dir;
  std::string list;
  for (int i = 1; i <= 250; ++i) list += listBytes({{"NAME " + std::to_string(i), "ROAD " + std::to_string(i)}});
  dir.write("ADDRESS.LST", list);
  // The job alone, as a run writes it into an empty capture; how long a run takes sets
  // the range of the kills.
  int status = 0;
  const pid_t first = startEnvelopes(dir, "job.prn");
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string job = dir.read("job.prn");
  ASSERT_FALSE(job.empty());
  // Earlier jobs make the capture large, so that a kill can land while it is appended.
  std::string old;
  while (old.size() < 8u << 20) old += job;
  dir.write("cap.prn", old);
  const auto started = std::chrono::steady_clock::now();
  const pid_t second = startEnvelopes(dir, "cap.prn");
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  const int runMs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
  ASSERT_EQ(dir.read("cap.prn"), old + job);

  std::mt19937 rng(1616);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    dir.write("cap.prn", old);
    const pid_t child = startEnvelopes(dir, "cap.prn");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, runMs + 5)(rng)));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string after = dir.read("cap.prn");
    EXPECT_TRUE(after == old || after == old + job)
        << "the capture was " << after.size() << " bytes: old " << old.size() << ", job " << job.size();
  }
  // What a kill left beside the capture goes with the next job.
  dir.write("cap.prn", old);
  const pid_t last = startEnvelopes(dir, "cap.prn");
  ASSERT_EQ(::waitpid(last, &status, 0), last);
  EXPECT_EQ(dir.read("cap.prn"), old + job);
  EXPECT_FALSE(dir.exists("cap.prn.$$$"));
}

}  // namespace
}  // namespace markat::test

// The terminal itself in tmux: suspending with Ctrl+Z and coming back with fg, terminals
// that cannot show the screen, and keys as the real decoder sees them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "model/lists/AddressRecord.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

constexpr const char* kStatusText = "T MARGIN= 2.2\"";
constexpr const char* kPrompt = "SHELL-READY>";

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  }

  // An interactive shell with job control, for Ctrl+Z and fg.
  TmuxPane startShell() {
    TmuxPane pane = tmux.start(dir.path(), "PS1=" + shellQuote(std::string(kPrompt) + " ") +
                                               " exec bash --norc --noprofile -i");
    EXPECT_TRUE(pane.waitForText(kPrompt)) << pane.dump();
    return pane;
  }

  void type(TmuxPane& pane, const std::string& line) {
    pane.sendText(line);
    pane.sendKeys({"Enter"});
  }

  TempDir dir;    // the program's data directory
  TempDir shell;  // what the shell records
  TmuxServer tmux;
};

bool sameCells(const TerminalScreen& a, const TerminalScreen& b) {
  if (a.rows.size() != b.rows.size()) return false;
  for (std::size_t r = 0; r < a.rows.size(); ++r) {
    if (a.rows[r].size() != b.rows[r].size()) return false;
    for (std::size_t c = 0; c < a.rows[r].size(); ++c) {
      const TerminalCell &x = a.rows[r][c], &y = b.rows[r][c];
      if (x.glyph != y.glyph || x.pcForeground() != y.pcForeground() || x.pcBackground() != y.pcBackground() ||
          x.blink != y.blink)
        return false;
    }
  }
  return true;
}

// How the stop arrives: Ctrl+Z typed, or SIGTSTP sent from outside (kill -TSTP).
struct StopCase {
  const char* name;
  bool typed;
};
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class TerminalStop : public Terminal, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TerminalStop, GivesTheShellBackAndFgRedrawsTheScreenAsItWas) {
  TmuxPane pane = startShell();
  type(pane, "stty -a > " + shellQuote(shell.file("stty.before")) + "; " + shellQuote(MARKAT_BINARY));
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  pane.sendKeys({"a"});  // the add screen, with a line half typed
  ASSERT_TRUE(pane.waitForText("ENTER NEW RECORDS")) << pane.dump();
  pane.sendText("HALF");
  ASSERT_TRUE(pane.waitForText("HALF")) << pane.dump();
  const TerminalScreen before = pane.screen();

  if (GetParam().typed) pane.sendKeys({"C-z"});
  else ASSERT_EQ(::kill(pane.pid(), SIGTSTP), 0);
  ASSERT_TRUE(pane.waitUntil([](const std::vector<std::string>& lines) {
    return linesHold(lines, "Stopped") && !linesHold(lines, kStatusText);
  })) << pane.dump();
  // The marker the shell prints is not the text typed, so the wait ends only once stty ran.
  type(pane, "stty -a > " + shellQuote(shell.file("stty.stopped")) + "; echo STTY-$((40 + 2))");
  ASSERT_TRUE(pane.waitForText("STTY-42")) << pane.dump();
  EXPECT_EQ(shell.read("stty.stopped"), shell.read("stty.before")) << "the terminal modes were not given back";

  type(pane, "fg");
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  ASSERT_TRUE(pane.waitUntil([&](const std::vector<std::string>&) { return sameCells(pane.screen(), before); }))
      << pane.dump();

  // The typed line goes on where it was: Ctrl+Z entered nothing into it.
  pane.sendText("WAY");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("Line 2")) << pane.dump();
  EXPECT_TRUE(linesHold(pane.lines(), "HALFWAY")) << pane.dump();
  pane.sendKeys({"Escape", "Enter"});
  ASSERT_TRUE(pane.waitForText("EXit to DOS")) << pane.dump();
  pane.sendKeys({"x"});
  ASSERT_TRUE(pane.waitForText(kPrompt)) << pane.dump();
  type(pane, "echo STATUS-$?");
  EXPECT_TRUE(pane.waitForText("STATUS-0")) << pane.dump();
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalStop,
                         ::testing::Values(StopCase{"CtrlZ", true}, StopCase{"SigtstpFromOutside", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The state letter of /proc/PID/stat (R, S, T for stopped, Z once ended), or 0 when gone.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : 0;
}

TEST_F(Terminal, TheShellsKillOfAStoppedRunEndsIt) {
  TmuxPane pane = startShell();
  type(pane, "stty -a > " + shellQuote(shell.file("stty.before")) + "; " + shellQuote(MARKAT_BINARY));
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  const pid_t markat = pane.pid();
  pane.sendKeys({"C-z"});
  ASSERT_TRUE(pane.waitForText("Stopped")) << pane.dump();
  // The shell sends SIGTERM and then SIGCONT: the run ends without taking the terminal again
  // (which from the background would stop it once more).
  type(pane, "kill %1; stty -a > " + shellQuote(shell.file("stty.after")) + "; echo ENDED-$((40 + 2))");
  ASSERT_TRUE(pane.waitForText("ENDED-42")) << pane.dump();
  bool ended = false;
  for (int tries = 0; tries < 100 && !ended; ++tries) {
    ended = processState(markat) == 'Z' || processState(markat) == 0;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended) << "the killed run is still there";
  EXPECT_EQ(shell.read("stty.after"), shell.read("stty.before"));
}

struct UnusableTerminalCase {
  const char* name;
  const char* term;
};

class UnusableTerminal : public Terminal, public ::testing::WithParamInterface<UnusableTerminalCase> {};

TEST_P(UnusableTerminal, GetsOneLineOnStderrAndStatus1BeforeAnythingIsDrawn) {
  // The terminal's settings before and after: the shell gets its terminal back as it was.
  const std::string script = "stty -g > " + shellQuote(shell.file("stty.before")) + "; TERM=" +
                             std::string(GetParam().term) + " " + shellQuote(MARKAT_BINARY) + " 2>" +
                             shellQuote(shell.file("stderr")) + "; status=$?; stty -g > " +
                             shellQuote(shell.file("stty.after")) + "; exit $status";
  TmuxPane pane = tmux.start(dir.path(), "sh -c " + shellQuote(script));
  std::optional<int> status = pane.waitForExit();
  ASSERT_TRUE(status) << pane.dump();
  EXPECT_EQ(*status, 1);
  const std::string message = shell.read("stderr");
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
  EXPECT_NE(message.find(std::string("TERM=") + GetParam().term), std::string::npos) << message;
  EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
  // Only tmux's own note on the ended command may stand on the screen.
  for (const std::string& line : pane.lines())
    if (line.rfind("Pane is dead", 0) != 0) {
      EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << pane.dump();
    }
  EXPECT_FALSE(dir.exists("MARKAT.CFG")) << "the run went on past the terminal";
  EXPECT_EQ(shell.read("stty.after"), shell.read("stty.before"));
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableTerminal,
                         ::testing::Values(UnusableTerminalCase{"dumb", "dumb"},
                                           UnusableTerminalCase{"unknown", "no-such-terminal"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Terminal, RemovedCurrentDirectoryGivesAMessageAndStatus1) {
  const std::string gone = shell.file("gone");
  const std::string script = "mkdir " + shellQuote(gone) + " && cd " + shellQuote(gone) + " && rmdir " +
                             shellQuote(gone) + " && exec " + shellQuote(MARKAT_BINARY) + " 2>" +
                             shellQuote(shell.file("stderr"));
  TmuxPane pane = tmux.start(dir.path(), "sh -c " + shellQuote(script));
  std::optional<int> status = pane.waitForExit();
  ASSERT_TRUE(status) << pane.dump();
  EXPECT_EQ(*status, 1);  // an abort would give 134
  EXPECT_NE(shell.read("stderr").find("current directory"), std::string::npos) << shell.read("stderr");
}

TEST_F(Terminal, F10OnTheEditScreenDeletesNothing) {
  const db::AddressRecord record = db::makeRecord({"JOHN SMITH", "1 MAIN ST", "TOWN"});
  dir.write("ADDRESS.LST", std::string(record.bytes.data(), db::RecordSize));
  TmuxPane pane = tmux.start(dir.path(), shellQuote(MARKAT_BINARY));
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  pane.sendKeys({"e"});
  ASSERT_TRUE(pane.waitForText("SEARCH DATABASE")) << pane.dump();
  pane.sendText("JOHN");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("dit or Delete this Record")) << pane.dump();
  pane.sendKeys({"e"});
  ASSERT_TRUE(pane.waitForText("EDIT RECORDS")) << pane.dump();
  pane.sendKeys({"F10", "Down", "Delete", "x"});
  // The closing prompt offers printing only for a record that was not deleted.
  ASSERT_TRUE(pane.waitForText("rint this Record")) << pane.dump();
  EXPECT_FALSE(linesHold(pane.lines(), "THIS RECORD HAS BEEN DELETED.")) << pane.dump();
  pane.sendKeys({"x"});
  ASSERT_TRUE(pane.waitForText("EXit to DOS")) << pane.dump();
  pane.sendKeys({"x"});
  ASSERT_TRUE(pane.waitForExit()) << pane.dump();
  EXPECT_EQ(dir.read("ADDRESS.LST"), std::string(record.bytes.data(), db::RecordSize));
}

}  // namespace
}  // namespace markat::test

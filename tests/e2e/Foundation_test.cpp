// The program in a real terminal: tmux runs build/markat in a fresh directory, and the
// tests read the screen as a person sees it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <thread>

#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

// Exactly 80 columns, so it is the whole of row 25 with no padding: ADDRESS.LST takes columns 2 to
// 12 and the closing block is column 80. The cell table in the colour test relies on these
// positions, so a change of wording here moves them.
constexpr const char* kStatusLine = "█ADDRESS.LST█ ║ LPT1: ║ RETURN ADDRESS=Y ║ BAR ║ L MARGIN= 4.0\"║ T MARGIN= 2.2\"█";
// Columns 66 to 79 of row 25. It is plain ASCII, so the same wait works with or without UTF-8.
// Both the first and the redrawn main screen hold it, so it cannot tell one from the other.
constexpr const char* kStatusText = "T MARGIN= 2.2\"";
constexpr const char* kWelcomePrompt = "PRESS HIGHLIGHTED LETTER OF MENU ITEM BELOW TO SELECT";
// Compared byte for byte with MARKAT.CFG, CR LF endings included. The file name, port, first Y and
// margins also appear in kStatusLine, so a changed default has to be changed in both.
constexpr const char* kDefaultSettings = "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n";
constexpr const char* kShellDone = "SHELL-DONE";

// The main screen drawn again after the first time: the envelope picture has taken the
// place of the welcome logo.
bool redrawnMainScreen(const std::vector<std::string>& lines) {
  // The missing prompt is what makes this true only after a redraw. Without that term the first
  // screen would match, and a wait could return before the program had handled the key.
  return linesHold(lines, kStatusText) && linesHold(lines, "EXit to DOS") && !linesHold(lines, kWelcomePrompt);
}

class Foundation : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, and the server is created only on the
    // first call of tmux(), so a machine without tmux never tries to start one.
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  }

  // The options count only on the first call in a test; later calls return the existing server and
  // ignore them. A test that needs another size or terminal type must therefore call this before
  // startMarkat().
  TmuxServer& tmux(TmuxOptions options = {}) {
    if (!tmux_) tmux_.emplace(std::move(options));
    return *tmux_;
  }

  // Runs the program as the pane's own command, so pane.pid() is markat itself. The check is
  // EXPECT because ASSERT cannot be used in a function that returns a value; a failed start is
  // reported and the test goes on.
  TmuxPane startMarkat(const std::vector<std::string>& environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}) {
    TmuxPane pane = tmux().start(dir.path(), shellQuote(MARKAT_BINARY), environment);
    EXPECT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
    return pane;
  }

  // markat run from a shell, which records the terminal modes before and after it and
  // its exit status.
  TmuxPane startMarkatFromShell() {
    // The order matters: $? must be read straight after markat, before another command replaces
    // it, and the marker comes last so that all three files are complete once it shows. Each path
    // is quoted here, and the whole script is quoted again for sh -c.
    std::string script = "stty -a > " + shellQuote(shell.file("stty.before")) + "; " + shellQuote(MARKAT_BINARY) +
                         "; echo $? > " + shellQuote(shell.file("status")) + "; stty -a > " +
                         shellQuote(shell.file("stty.after")) + "; echo " + kShellDone;
    TmuxPane pane = tmux().start(dir.path(), "sh -c " + shellQuote(script));
    EXPECT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
    return pane;
  }

  // An ASSERT that fails here leaves only this helper, not the calling test. Waiting for the
  // marker first keeps the files from being read half written.
  void expectTerminalRestoredAfterStatus(TmuxPane& pane, const std::string& status) {
    ASSERT_TRUE(pane.waitForText(kShellDone)) << pane.dump();
    EXPECT_EQ(shell.read("status"), status + "\n");
    EXPECT_EQ(shell.read("stty.after"), shell.read("stty.before"));
    EXPECT_EQ(dir.read("MARKAT.CFG"), "") << "settings were written";
  }

  TempDir dir;    // the program's data directory
  TempDir shell;  // what the shell records

 private:
  // Declared after the two directories, so it is destroyed before them.
  std::optional<TmuxServer> tmux_;
};

TEST_F(Foundation, MainScreenShowsBannerMenuAndStatusLineInTheirColours) {
  TmuxPane pane = startMarkat();
  std::vector<std::string> lines = pane.lines();
  // Fatal, because the next lines index into the vector. These indexes count from 0 while
  // TerminalScreen counts rows and columns from 1, so lines[24] is row 25.
  ASSERT_EQ(lines.size(), 25u) << pane.dump();
  EXPECT_EQ(lines[24], kStatusLine);
  EXPECT_TRUE(linesHold(lines, kWelcomePrompt));
  EXPECT_NE(lines[20].find("Add New Names To Database"), std::string::npos);
  EXPECT_NE(lines[21].find("PriNt All Records"), std::string::npos);
  EXPECT_NE(lines[22].find("EXit to DOS"), std::string::npos);

  TerminalScreen screen = pane.screen();
  // Both column bounds are included: the 12 characters of "Version 4.01" fill columns 2 to 13.
  EXPECT_EQ(screen.text(4, 2, 13), "Version 4.01");
  EXPECT_EQ(screen.text(4, 20, 59), "ENVELOPE PRINTING ON THE DESKJET PRINTER");
  struct Expected {
    int row, col;
    const char* glyph;
    int fg, bg;
  };
  // Colours are PC numbers, where 4 is red and 1 is blue, not the ANSI order. Highlighted letters
  // show as 15 beside 7: in "Add", row 21 has A at column 3 in 15 and d at column 4 in 7.
  const Expected cells[] = {
      {25, 1, "█", 4, 0},  {25, 2, "A", 15, 4},  {25, 13, "█", 4, 0}, {25, 14, " ", 0, 4}, {25, 15, "║", 0, 4},
      {25, 17, "L", 15, 4}, {25, 25, "R", 15, 4}, {25, 48, "║", 0, 4}, {25, 64, "║", 0, 4}, {25, 79, "\"", 15, 4},
      {25, 80, "█", 4, 0}, {1, 1, "█", 4, 0},    {4, 2, "V", 7, 4},    {4, 20, "E", 15, 4}, {20, 1, "╔", 7, 1},
      {21, 3, "A", 15, 1}, {21, 4, "d", 7, 1},   {22, 43, "N", 15, 1}, {19, 15, "P", 11, 0},
  };
  for (const Expected& e : cells) {
    const TerminalCell& cell = screen.at(e.row, e.col);
    EXPECT_EQ(cell.glyph, e.glyph) << "row " << e.row << " col " << e.col;
    EXPECT_EQ(cell.pcForeground(), e.fg) << "row " << e.row << " col " << e.col;
    EXPECT_EQ(cell.pcBackground(), e.bg) << "row " << e.row << " col " << e.col;
    EXPECT_FALSE(cell.blink) << "row " << e.row << " col " << e.col;
  }
  // Row 25 is red all along: red background, or the red full block.
  for (int col = 1; col <= 80; ++col) {
    const TerminalCell& cell = screen.at(25, col);
    // A full block covers its cell, so its foreground is the colour seen. Columns 1, 13 and 80 are
    // such blocks on background 0 and would fail a test of the background alone.
    bool red = cell.pcBackground() == 4 || (cell.glyph == "█" && cell.pcForeground() == 4);
    EXPECT_TRUE(red) << "col " << col;
  }
}

TEST_F(Foundation, UnrecognisedMenuKeyRedrawsTheMainScreen) {
  TmuxPane pane = startMarkat();
  pane.sendKeys({"z"});
  EXPECT_TRUE(pane.waitUntil(redrawnMainScreen)) << pane.dump();
  EXPECT_FALSE(pane.exited());
  EXPECT_EQ(pane.lines().at(24), kStatusLine);
}

// The write system calls a process has made, to any file.
long writesMadeBy(pid_t pid) {
  // The file is a list of "name: value" pairs, so the word read as a name keeps its colon. If the
  // file cannot be opened or lacks the entry the result is -1.
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string name; io >> name;) {
    long value = 0;
    io >> value;
    if (name == "syscw:") return value;
  }
  return -1;
}

TEST_F(Foundation, EachScreenReachesTheTerminalInOneWrite) {
  // Start-up writes no file, so every write counted went to the terminal: the terminal's
  // set-up and the first screen together, then the redrawn screen.
  TmuxPane pane = startMarkat();
  const pid_t markat = pane.pid();
  // Taken before any key is sent, as the base for the later count. If both readings failed, -1
  // would be compared with 0 and the test would still fail.
  const long atFirstScreen = writesMadeBy(markat);
#ifndef __SANITIZE_ADDRESS__  // the sanitizers' runtime makes writes of its own as it starts
  EXPECT_EQ(atFirstScreen, 1);
#endif
  pane.sendKeys({"z"});
  ASSERT_TRUE(pane.waitUntil(redrawnMainScreen)) << pane.dump();
  // Read while the program is still running, and only once the redraw is visible. A screen sent in
  // two pieces would add 2 here.
  EXPECT_EQ(writesMadeBy(markat), atFirstScreen + 1);
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

TEST_F(Foundation, EscThenLetterRedrawsWithoutActing) {
  TmuxPane pane = startMarkat();
  pane.sendKeys({"Escape"});
  // A lone Esc is told from an escape sequence by the pause after it, as a person types.
  std::this_thread::sleep_for(100ms);
  pane.sendKeys({"x"});
  ASSERT_TRUE(pane.waitUntil(redrawnMainScreen)) << pane.dump();
  EXPECT_FALSE(pane.exited()) << "the X after Esc acted";
  // The same key now exits, which shows that Esc swallowed only the one letter after it.
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

TEST_F(Foundation, XExitsWithStatusZeroAndWritesTheDefaultSettings) {
  TmuxPane pane = startMarkat();
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  EXPECT_EQ(dir.read("MARKAT.CFG"), kDefaultSettings);
  for (const char* name : {"RETADDR.FIL", "RETADDR.LST", "ADDRESS.LST"}) EXPECT_TRUE(dir.exists(name)) << name;
  EXPECT_FALSE(dir.exists("ADD$$$$$.LST"));
}

TEST_F(Foundation, CtrlCEndsWithoutSavingAndLeavesTheTerminalAsItWas) {
  TmuxPane pane = startMarkatFromShell();
  pane.sendKeys({"C-c"});
  // A program ended by Ctrl-C reports 128 plus the signal number: 128 + 2 for SIGINT.
  expectTerminalRestoredAfterStatus(pane, "130");
  EXPECT_TRUE(pane.waitForOutput("Break: MARKAT ended without saving its settings.")) << pane.dump();
}

// The name becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores. The status is text, as the shell writes it: 128 + 15 gives "143" for
// SIGTERM and 128 + 1 gives "129" for SIGHUP.
struct SignalCase {
  const char* name;
  int signal;
  const char* status;
  const char* message;
};

class FoundationSignal : public Foundation, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(FoundationSignal, EndsWithoutSavingAndRestoresTheTerminal) {
  TmuxPane pane = startMarkatFromShell();
  // Here the pane's process is the shell and markat is its child. The first stty has finished by
  // the time the status line shows, so exactly one child is expected, and the signal goes to it
  // and not to the shell.
  std::vector<pid_t> markat = childProcesses(pane.pid());
  ASSERT_EQ(markat.size(), 1u);
  ASSERT_EQ(::kill(markat[0], GetParam().signal), 0);
  expectTerminalRestoredAfterStatus(pane, GetParam().status);
  EXPECT_TRUE(pane.waitForOutput(GetParam().message)) << pane.dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, FoundationSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM, "143", "MARKAT ended (Terminated)"},
                                           SignalCase{"Hangup", SIGHUP, "129", "MARKAT ended (Hangup)"},
                                           SignalCase{"Interrupt", SIGINT, "130", "Break: MARKAT ended"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The state letter of a process (R, S, T, Z...), or 0 once it is gone.
char processState(pid_t pid) {
  int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[1024];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  std::string stat(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  // The program name stands in parentheses and may itself hold spaces or brackets, so the search
  // is for the last one. In "12 (markat) T 1" it is at index 10 and the state letter at 12.
  std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

TEST_F(Foundation, SecondRequestToEndWhileTheProgramIsStuckEndsItAtOnce) {
  TmuxPane pane = startMarkatFromShell();
  std::vector<pid_t> markat = childProcesses(pane.pid());
  ASSERT_EQ(markat.size(), 1u);
  // Stopped, the program cannot act on the first request before the second arrives.
  ASSERT_EQ(::kill(markat[0], SIGSTOP), 0);
  // SIGSTOP takes effect some time after kill() returns, so the state is polled, for at most ten
  // seconds. Signals sent earlier could be handled one at a time, which is not the case under
  // test.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (processState(markat[0]) != 'T' && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(processState(markat[0]), 'T');
  ::kill(markat[0], SIGTERM);
  ::kill(markat[0], SIGHUP);
  ::kill(markat[0], SIGCONT);
  ASSERT_TRUE(pane.waitForText(kShellDone)) << pane.dump();
  std::string status = shell.read("status");
  // Both signals are pending when SIGCONT arrives, and the test does not depend on which is
  // delivered first, so either status will do.
  EXPECT_TRUE(status == "129\n" || status == "143\n") << status;
  EXPECT_EQ(shell.read("stty.after"), shell.read("stty.before"));
  EXPECT_EQ(dir.read("MARKAT.CFG"), "");
  EXPECT_TRUE(pane.waitForOutput("MARKAT ended by a signal without saving its settings.")) << pane.dump();
}

TEST_F(Foundation, SecondCopyInTheSameDirectoryIsRefused) {
  TmuxPane first = startMarkat();
  // Started directly, not through startMarkat(), which would report a failure when the refused
  // copy never showed the main screen.
  TmuxPane second = tmux().start(dir.path(), shellQuote(MARKAT_BINARY));
  std::optional<int> status = second.waitForExit();
  ASSERT_TRUE(status.has_value()) << second.dump();
  EXPECT_NE(*status, 0);
  EXPECT_TRUE(second.waitForOutput("in use by another copy of MARKAT")) << second.dump();
  EXPECT_FALSE(first.exited());
  first.sendKeys({"x"});
  EXPECT_EQ(first.waitForExit(), 0) << first.dump();
}

TEST_F(Foundation, ACopyThatEndedOrWasKilledLeavesNoLockBehind) {
  TmuxPane ended = startMarkat();
  ended.sendKeys({"x"});
  ASSERT_EQ(ended.waitForExit(), 0) << ended.dump();

  TmuxPane killed = startMarkat();
  ASSERT_FALSE(killed.exited()) << killed.dump();
  ::kill(killed.pid(), SIGKILL);
  // SIGKILL cannot be caught, so the program gets no chance to tidy up. The wait makes sure it is
  // gone before the next copy starts; its status does not matter.
  ASSERT_TRUE(killed.waitForExit().has_value());

  TmuxPane next = startMarkat();
  EXPECT_FALSE(next.exited()) << next.dump();
  next.sendKeys({"x"});
  EXPECT_EQ(next.waitForExit(), 0) << next.dump();
}

TEST_F(Foundation, TooSmallTerminalSaysSoAndHoldsKeysBackUntilResized) {
  TmuxPane pane = startMarkat();
  pane.resize(70, 20);
  ASSERT_TRUE(pane.waitForText("MARKAT needs an 80x25 terminal")) << pane.dump();
  pane.sendKeys({"x"});
  pane.resize(80, 25);
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();
  EXPECT_EQ(pane.lines().at(24), kStatusLine);
  // The welcome prompt would be gone if the x typed at the small size had been taken as a menu
  // key, so this also shows that the key caused no redraw.
  EXPECT_TRUE(linesHold(pane.lines(), kWelcomePrompt)) << "the screen was not drawn again from the grid";
  EXPECT_FALSE(pane.exited()) << "a key typed while the screen was not shown acted";
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

TEST_F(Foundation, LargerTerminalShowsTheScreenAtTheTopLeft) {
  // Must come before startMarkat(), which would otherwise create the server with the default
  // options.
  tmux(TmuxOptions{.columns = 100, .rows = 30});
  TmuxPane pane = startMarkat();
  TerminalScreen screen = pane.screen();
  EXPECT_EQ(screen.text(25, 1, 80), kStatusLine);
  EXPECT_EQ(screen.text(25, 81, 100), std::string(20, ' '));
  EXPECT_EQ(screen.text(26), std::string(100, ' '));
  EXPECT_EQ(screen.text(20, 1, 1), "╔");
}

TEST_F(Foundation, TerminalWithoutUtf8GetsLineDrawing) {
  TmuxPane pane = startMarkat({"LANG=C", "LC_ALL=C"});
  TerminalScreen screen = pane.screen();
  EXPECT_EQ(screen.text(25, 2, 12), "ADDRESS.LST");
  // The double lines of the menu box become the terminal's single line-drawing characters.
  EXPECT_EQ(screen.text(20, 1, 3), "┌──");
  EXPECT_EQ(screen.text(21, 1, 1), "│");
  EXPECT_EQ(screen.text(24, 80, 80), "┘");
  // Only the characters fall back: the highlighted menu letter keeps the colours it has in the
  // UTF-8 screen, 15 on 1.
  EXPECT_EQ(screen.at(21, 3).pcForeground(), 15);
  EXPECT_EQ(screen.at(21, 3).pcBackground(), 1);
}

TEST_F(Foundation, MonochromeTerminalShowsColouredBackgroundsInReverse) {
  tmux(TmuxOptions{.terminalType = "vt100"});
  TmuxPane pane = startMarkat();
  TerminalScreen screen = pane.screen();
  EXPECT_EQ(screen.text(25, 2, 12), "ADDRESS.LST");
  EXPECT_TRUE(screen.at(25, 2).reverse);
  EXPECT_TRUE(screen.at(25, 2).bold);
  EXPECT_TRUE(screen.at(21, 3).reverse);
  // This cell has background 0 in the colour screen, while the two reversed cells have 4 and 1, so
  // reverse video stands for any coloured background and not for the whole screen.
  EXPECT_FALSE(screen.at(19, 15).reverse);
  EXPECT_EQ(screen.at(25, 2).fg, -1) << "a terminal without colours was sent colours";
}

}  // namespace
}  // namespace markat::test

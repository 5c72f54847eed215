// The program's command line as build/markat reads it: a word it does not know is a
// usage error before anything is made in the directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/CaseLabel.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

struct ProgramRun {
  int status;
  std::string output;  // standard output and error
};

// The arguments go into the shell command unquoted so that the shell splits them into words. The
// braces put the cd and the program under one 2>&1, and standard input from /dev/null keeps the
// program from waiting for a key.
ProgramRun runIn(const TempDir& dir, const std::string& arguments) {
  const std::string marker = "\nexit status ";
  std::string output =
      shellOutput("{ cd " + shellQuote(dir.path()) + " && " + shellQuote(MARKAT_BINARY) + " " + arguments +
                  " </dev/null; } 2>&1; printf '\\nexit status %s' $?");
  // The status line is printed after the program's own output, so the last marker is the right one
  // even if the program prints the same words. Output "usage\n" with status 2 arrives as
  // "usage\n\nexit status 2" and gives {2, "usage\n"}.
  const std::size_t at = output.rfind(marker);
  // No shell exit status is negative, so -1 cannot match an expected one.
  if (at == std::string::npos) return {-1, output};
  return {std::stoi(output.substr(at + marker.size())), output.substr(0, at)};
}

bool isEmptyDirectory(const TempDir& dir) { return std::filesystem::is_empty(dir.path()); }

struct WordsCase {
  std::string arguments;
  std::string message;  // a part of what the program says
};

class UnknownWords : public testing::TestWithParam<WordsCase> {};

TEST_P(UnknownWords, AreAUsageErrorNamingTheCommandsAndNothingIsMade) {
  TempDir dir;
  const ProgramRun run = runIn(dir, GetParam().arguments);
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("markat --help tells more"), std::string::npos) << run.output;
  EXPECT_TRUE(isEmptyDirectory(dir)) << run.output;
}

const std::string kNamesTheCommands = "the commands are import, export, envelopes, list, port, render";

// The cases tell a word apart by its place: out.prn is taken as the value of --lpt1, so the
// complaint is about List. The two spellings in "mrkpc8 MRKPC8" count as one word given twice. A
// lone --lpt1 lacks its value, and there the message need only name the option.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownWords,
    testing::Values(WordsCase{"lst", "lst is neither a command, an option nor MRKPC8; " + kNamesTheCommands},
                    WordsCase{"friends.vcf", "friends.vcf is neither"},
                    WordsCase{"MRKPC8 foo", "foo is neither"},
                    WordsCase{"foo MRKPC8", "foo is neither"},
                    WordsCase{"mrkpc8 MRKPC8", "MRKPC8 is given twice"},
                    WordsCase{"--lpt1 out.prn List", "List is neither"},
                    WordsCase{"-x", "unknown option -x"},
                    WordsCase{"--bogus", "unknown option --bogus"},
                    WordsCase{"--lpt1", "--lpt1"}),
    [](const testing::TestParamInfo<WordsCase>& info) { return caseLabel({info.param.arguments}); });

// The one word the program takes, with the printer options around it, starts it.
TEST(CommandLine, Mrkpc8AndThePrinterOptionsStartTheProgram) {
  if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  for (const char* arguments : {"mrkpc8", "--lpt1 out.prn MRKPC8", "--paper a4"}) {
    SCOPED_TRACE(arguments);
    // A new directory and terminal server for each round keep the settings saved by one run from
    // reaching the next.
    TempDir dir;
    TmuxServer tmux;
    TmuxPane pane = tmux.start(dir.path(), shellQuote(MARKAT_BINARY) + " " + arguments);
    // The status line shows that the program is up, so the x that follows reaches its menu.
    ASSERT_TRUE(pane.waitForText("T MARGIN= 2.2\"")) << pane.dump();
    pane.sendKeys({"x"});
    EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  }
}

TEST(CommandLine, DashHIsHelpForTheProgramAndForACommand) {
  struct Case {
    const char* arguments;
    const char* usage;
  } cases[] = {{"-h", "Usage: markat [--lpt1 DEST]"}, {"list -h", "Usage: markat list [--list NAME]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir dir;
    const ProgramRun run = runIn(dir, c.arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    // Both streams are in the output, so this also proves that nothing, not even a warning, comes
    // before the usage text.
    EXPECT_TRUE(run.output.starts_with(c.usage)) << run.output;
    EXPECT_TRUE(isEmptyDirectory(dir)) << run.output;
  }
}

}  // namespace
}  // namespace markat::test

/*
 * Checks what `markat list` prints, which list file it picks and when it refuses, along with the
 * help text of the commands. A test fills a temporary directory with list and settings files,
 * hands the words of a command line to runMarkatCommand, and checks the exit status and the text
 * of the two output streams. Status 0 is success, 1 a command that could not do its work, 2 a
 * wrong command line, and -1 words that name no command. The wrong command lines are rows of one
 * table, run by a single parameterized test.
 */
#include <gtest/gtest.h>

#include "model/lists/AddressRecord.h"
#include "platform/DirectoryLock.h"
#include "support/CommandRun.h"
#include "support/ScreenSessionHelpers.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

TEST(ListCommand, PrintsEachUndeletedRecordWithItsNumberInUtf8) {
  TempDir dir;
  // Bytes 0x82 and 0x81 are é and ü in the DOS code page and must come out as UTF-8. The space
  // before "deleted" marks that record as deleted, and the empty third line of the first record
  // must leave no gap in the output.
  dir.write("ADDRESS.LST", recordBytes({"Jos\x82 M\x81ller", "1 Main St", "", "Springfield IL 62701"}) +
                               recordBytes({" deleted", "gone"}) + recordBytes({"Ann", "x"}));
  CommandResult result = runMarkatCommand(dir.path(), {"list"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Ann is #3 although it is the second record printed: a deleted record still uses up its number,
  // so a number is the record's position in the file. An empty line ends each record.
  EXPECT_EQ(result.out,
            "#1\nJosé Müller\n1 Main St\nSpringfield IL 62701\n\n"
            "#3\nAnn\nx\n\n");
  EXPECT_EQ(result.err, "");
}

TEST(ListCommand, TakesTheListFromMarkatCfgOrFromTheOption) {
  TempDir dir;
  // The first line of the settings names the list. It is in lower case while the file on disk is
  // in capitals, so on a file system that tells them apart the name has to be changed to capitals
  // before it is opened.
  dir.write("MARKAT.CFG", "friends.lst\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n");
  dir.write("FRIENDS.LST", recordBytes({"Friend"}));
  dir.write("WORK.LST", recordBytes({"Colleague"}));
  EXPECT_EQ(runMarkatCommand(dir.path(), {"list"}).out, "#1\nFriend\n\n");
  // The option wins over MARKAT.CFG, and a bare name gains its extension: work opens WORK.LST.
  EXPECT_EQ(runMarkatCommand(dir.path(), {"list", "--list", "work"}).out, "#1\nColleague\n\n");
}

// A name in MARKAT.CFG that the full-screen program would not open (too long for a list
// name, a backslash, a control byte) gives ADDRESS.LST, as it does there.
TEST(ListCommand, ANameOfMarkatCfgThatTheProgramRefusesGivesAddressLst) {
  // TOOLONGNAME1 has 12 characters before its extension. ADD$$$$$ has a usable length and is
  // refused only because the compaction's work file has that name.
  for (const std::string name : {"TOOLONGNAME1.LST", "A\\B.LST", "A\x01.LST", "ADD$$$$$.LST"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.write("MARKAT.CFG", name + "\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n");
    // The refused name exists as a file with its own record, so "Default" in the output proves
    // that the name was turned down and not that its file was missing.
    dir.write(name, recordBytes({"Named"}));
    dir.write("ADDRESS.LST", recordBytes({"Default"}));
    CommandResult result = runMarkatCommand(dir.path(), {"list"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "#1\nDefault\n\n");
    EXPECT_EQ(result.err, "MARKAT.CFG names no usable list; ADDRESS.LST is used.\n");
  }
}

// The compaction's work file is never filled by an import, whatever MARKAT.CFG says.
TEST(Commands, AReservedNameInMarkatCfgIsNeverWritten) {
  TempDir dir;
  dir.write("MARKAT.CFG", "ADD$$$$$.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n");
  dir.write("one.csv", "Line 1,Line 2,Line 3,Line 4,Line 5\r\nAnn,1 Main St,,,Springfield IL 62701\r\n");
  CommandResult result = runMarkatCommand(dir.path(), {"import", "one.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Only the start is compared, which leaves import free to report its own result after the
  // notice.
  EXPECT_TRUE(result.err.starts_with("MARKAT.CFG names no usable list; ADDRESS.LST is used.\n")) << result.err;
  EXPECT_FALSE(dir.exists("ADD$$$$$.LST"));
  // The header row adds nothing and the one data row becomes one record of 150 bytes. ADDRESS.LST
  // was not there before, so import creates the list it falls back to.
  EXPECT_EQ(dir.read("ADDRESS.LST").size(), 150u);
}

TEST(ListCommand, AMissingListIsAFailureAndIsNotCreated) {
  TempDir dir;
  CommandResult result = runMarkatCommand(dir.path(), {"list", "--list", "nothere"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("NOTHERE.LST"), std::string::npos) << result.err;
  EXPECT_FALSE(dir.exists("NOTHERE.LST"));
}

// The unnamed namespace matters here: PortCommand_test.cpp has a UsageCase with other fields, and
// two different types of one name in markat::test would clash if both files are linked into one
// program.
struct UsageCase {
  const char* label;
  std::vector<std::string> words;
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.label; }

class ListCommandUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(ListCommandUsage, IsStatusTwoWithTheReason) {
  TempDir dir;
  // With a list in place, status 2 can only come from the words; a missing list would give status
  // 1.
  dir.write("ADDRESS.LST", recordBytes({"Someone"}));
  CommandResult result = runMarkatCommand(dir.path(), GetParam().words);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().reason), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListCommandUsage,
                         testing::Values(UsageCase{"PathInListName", {"list", "--list", "../x"}, "not a list name"},
                                         UsageCase{"MissingValue", {"list", "--list"}, "needs a value"},
                                         UsageCase{"UnknownOption", {"list", "--all"}, "unknown option --all"},
                                         UsageCase{"Operand", {"list", "extra"}, "unexpected argument extra"},
                                         UsageCase{"Twice", {"list", "--list", "a", "--list", "b"}, "twice"}),
                         [](const testing::TestParamInfo<UsageCase>& info) { return info.param.label; });

// The list file is always whole on disk (records are written as they are confirmed,
// compaction renames), so reading it needs no lock.
TEST(ListCommand, ReadsWhileAFullScreenCopyHoldsTheDirectory) {
  TempDir dir;
  dir.write("ADDRESS.LST", recordBytes({"Someone"}));
  platform::DirectoryLock fullScreenCopy(dir.path());
  // If the lock were not held, the loop below would pass without proving anything, so the test
  // stops here.
  ASSERT_TRUE(fullScreenCopy.acquired());
  for (const char* command : {"list", "export"}) {
    CommandResult result = runMarkatCommand(dir.path(), {command});
    EXPECT_EQ(result.status, 0) << command << ": " << result.err;
    EXPECT_NE(result.out.find("Someone"), std::string::npos) << result.out;
  }
}

TEST(Commands, HelpShowsTheCommandsUsageOnStandardOutput) {
  TempDir dir;
  for (const char* command : {"import", "export", "envelopes", "list", "port", "render"}) {
    // --help wins even after another option and its value, and nothing of the command itself is
    // carried out.
    CommandResult result = runMarkatCommand(dir.path(), {command, "--list", "x", "--help"});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_TRUE(result.out.starts_with(std::string("Usage: markat ") + command + " ")) << result.out;
    EXPECT_EQ(result.err, "");
  }
  EXPECT_FALSE(dir.exists("X.LST"));
}

// Every option of every command is named in its --help with what it does.
TEST(Commands, HelpSaysWhatEachOptionDoes) {
  struct Case {
    const char* command;
    std::vector<std::string> lines;  // lines the help must hold
  } cases[] = {
      {"import",
       {"  --list NAME         the list to add to", "  --dry-run           report what would be added and write nothing",
        "  --columns LIST      the columns of every CSV file"}},
      {"export", {"  --list NAME", "  --format csv|vcard  CSV with a header line", "  --output FILE       replace FILE whole"}},
      {"envelopes",
       {"  --list NAME", "  --record SPEC       the records by number", "  --match TEXT        the records the search",
        "  --attention TEXT    the attention line", "  --to DEST           where the envelopes go",
        "  --envelope SIZE     the envelope", "  --paper SIZE        the paper"}},
      {"list", {"  --list NAME         the list to print"}},
      {"port", {"  --envelope SIZE     keep the envelope", "  --paper SIZE        keep the paper",
                "  --default           with LPTn: lead the port back to its capture file"}},
      {"render", {"  --output FILE       FILE.pdf or FILE.png", "  --envelope SIZE", "  --paper SIZE",
                  "  --dpi N             the resolution of PNG pages"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CommandResult result = runMarkatCommand(dir.path(), {c.command, "-h"});
    EXPECT_EQ(result.status, 0);
    // The newline in front ties each text to the start of a line. Only the beginning of that line
    // is compared, so the rest of a description can be reworded freely.
    for (const std::string& line : c.lines) EXPECT_NE(result.out.find("\n" + line), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with("(man markat tells more)\n")) << result.out;
  }
}

TEST(Commands, AWordThatNamesNoCommandIsLeftToTheFullScreenProgram) {
  TempDir dir;
  // -1 is no exit status of a command: it tells the caller that the words, or their absence, are
  // not for the commands.
  EXPECT_EQ(runMarkatCommand(dir.path(), {"MRKPC8"}).status, -1);
  EXPECT_EQ(runMarkatCommand(dir.path(), {}).status, -1);
}

}  // namespace
}  // namespace markat::test

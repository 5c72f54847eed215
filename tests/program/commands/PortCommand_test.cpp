/*
 * Runs the markat program in a fresh temporary directory per test and checks its `port` command
 * through exit status, both output streams and the bytes left in MARKAT.PRT. Most tests write that
 * file first, run the command, then compare the listing or read the file back. The expected
 * statuses fall into three groups: 0 for a listing or an accepted change, 1 for a change refused
 * because of the file or directory, 2 for words the command cannot take. Two parameterized suites
 * cover, in turn, the readers that report a bad line and the wrong command lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/DirectoryLock.h"
#include "support/CaseLabel.h"
#include "support/CommandRun.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

TEST(PortCommand, ListsEachPortAndThePagesWithTheDefaultsFilledIn) {
  TempDir dir;
  dir.write("MARKAT.PRT", "LPT2=print:office\npaper=a4\n");
  CommandResult result = runMarkatCommand(dir.path(), {"port"});
  EXPECT_EQ(result.status, 0) << result.err;
  // LPT1, LPT3 and the envelope have no line in the file, so their values here are the defaults;
  // LPT2 and the paper come from it.
  EXPECT_EQ(result.out, "LPT1: file LPT1.PRN\nLPT2: print:office\nLPT3: file LPT3.PRN\nenvelope: 10\npaper: a4\n");
  EXPECT_EQ(result.err, "");
}

// A capture file reads as a file, whatever its name; other destinations as given.
TEST(PortCommand, ACaptureFileDestinationShowsAsAFile) {
  TempDir dir;
  // A real named pipe has to exist before the listing, since LPT2 is expected without the word
  // "file" although its name looks like any other file name.
  ASSERT_EQ(::mkfifo(dir.file("printer.pipe").c_str(), 0600), 0);
  dir.write("MARKAT.PRT", "LPT1=out.prn\nLPT2=printer.pipe\nLPT3=/dev/usb/lp9\n");
  CommandResult result = runMarkatCommand(dir.path(), {"port"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Cuts the output just before the envelope line, leaving the three ports. Were that line absent,
  // find would give npos and the whole output would be compared.
  EXPECT_EQ(result.out.substr(0, result.out.find("envelope:")),
            "LPT1: file out.prn\nLPT2: printer.pipe\nLPT3: /dev/usb/lp9\n");
  result = runMarkatCommand(dir.path(), {"port", "LPT3", "/tmp/jobs.prn"});
  EXPECT_EQ(result.err, "LPT3: now leads to file /tmp/jobs.prn\n");
}

TEST(PortCommand, DefaultLeadsAPortBackToItsCaptureFile) {
  TempDir dir;
  dir.write("MARKAT.PRT", "LPT1=lp\nLPT2=socket:printer\npaper=a4\n");
  CommandResult result = runMarkatCommand(dir.path(), {"port", "lpt2", "--default"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "LPT2: now leads to file LPT2.PRN\n");
  // Going back to the default removes the LPT2 line instead of writing the capture file's name;
  // the other lines stay as they were.
  EXPECT_EQ(dir.read("MARKAT.PRT"), "LPT1=lp\npaper=a4\n");
  // 29 characters are exactly the first two lines: 9 for LPT1 and 20 for LPT2, newlines included.
  EXPECT_EQ(runMarkatCommand(dir.path(), {"port"}).out.substr(0, 29), "LPT1: lp\nLPT2: file LPT2.PRN\n");
}

TEST(PortCommand, ListingSaysWhichLinesOfTheFileItLeftOut) {
  TempDir dir;
  dir.write("MARKAT.PRT", "LPT1=lp\nLPT9=lp\n");
  CommandResult result = runMarkatCommand(dir.path(), {"port"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.substr(0, 12), "LPT1: lp\nLPT");
  EXPECT_NE(result.err.find("MARKAT.PRT line 2: LPT9=lp"), std::string::npos) << result.err;
}

// A line of the file goes to the terminal without the bytes it would obey: ESC and BEL of
// this one would retitle and clear it.
struct PortsFileReaderCase {
  const char* name;
  // What the reader of the directory's ports file said on its error output.
  std::string (*said)(const TempDir& dir);
};

// Drops the exit status on purpose of use: the render case names no.prn, which the test never
// creates, and only the message about the ports file counts.
std::string saidBy(const TempDir& dir, const std::vector<std::string>& words) {
  return runMarkatCommand(dir.path(), words).err;
}
// The full-screen program tells of the file before it takes the terminal.
std::string saidAtStartUp(const TempDir& dir) {
  // Standard output is discarded inside the parentheses, which leaves the error output as the only
  // stream the program can still be heard on.
  return shellOutput("(cd " + shellQuote(dir.path()) + " && " + shellQuote(MARKAT_BINARY) + " </dev/null >/dev/null)");
}

class PortsFileLine : public ::testing::TestWithParam<PortsFileReaderCase> {};

// A line that would retitle and clear the terminal is shown, by everything that reads the
// file, without its control bytes (C1 controls in UTF-8 included).
TEST_P(PortsFileLine, WithControlBytesIsShownWithoutThem) {
  TempDir dir;
  dir.write("ADDRESS.LST", std::string(150, 'A'));
  // The last literal is split because a hex escape takes every hex digit that follows: unsplit,
  // the 2 of "2J" would become part of \x9b. The bytes c2 9b are U+009B, the one-character form of
  // ESC [.
  dir.write("MARKAT.PRT", "\x1b]2;TITLE\x07\x1b[2J=1\nLPT1=\xc2\x9b" "2J\n");
  const std::string said = GetParam().said(dir);
  EXPECT_NE(said.find("MARKAT.PRT line 1: ?]2;TITLE??[2J=1: "), std::string::npos) << said;
  for (std::size_t i = 0; i < said.size(); ++i) {
    // Where plain char is signed, bytes from 0x80 up are negative and would fail the comparison
    // with 0x20.
    const auto byte = static_cast<unsigned char>(said[i]);
    EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "byte " << i;
    // Both bytes of the C1 control pass the check above, so the pair is looked for separately; c2
    // alone also begins ordinary characters.
    EXPECT_FALSE(byte == 0xc2 && i + 1 < said.size() && static_cast<unsigned char>(said[i + 1]) == 0x9b);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, PortsFileLine,
    ::testing::Values(PortsFileReaderCase{"Port", [](const TempDir& dir) { return saidBy(dir, {"port"}); }},
                      PortsFileReaderCase{"Render", [](const TempDir& dir) { return saidBy(dir, {"render", "no.prn"}); }},
                      PortsFileReaderCase{"Envelopes",
                                          [](const TempDir& dir) { return saidBy(dir, {"envelopes", "--to", "x.prn"}); }},
                      PortsFileReaderCase{"StartUp", saidAtStartUp}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of many bad lines is no ports file: it is refused whole, in one line.
TEST(PortCommand, AFileOverSixtyFourKibibytesIsRefusedWhole) {
  TempDir dir;
  // Each added line is 23 bytes, so the loop stops at 2850 lines, 65550 bytes, just past the limit
  // of 65536.
  std::string bad;
  while (bad.size() <= 64 * 1024) bad += "not a line of the file\n";
  // The good first line shows that nothing is kept: LPT1 must still list as its capture file, not
  // as lp.
  dir.write("MARKAT.PRT", "LPT1=lp\n" + bad);
  CommandResult result = runMarkatCommand(dir.path(), {"port"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "markat port: MARKAT.PRT is larger than 64 KiB: none of it is read (left out)\n");
  EXPECT_EQ(result.out.substr(0, 20), "LPT1: file LPT1.PRN\n");
  CommandResult change = runMarkatCommand(dir.path(), {"port", "LPT2", "lp"});
  EXPECT_EQ(change.status, 1);
  // The refused change must leave the oversized file byte for byte as it was.
  EXPECT_EQ(dir.read("MARKAT.PRT"), "LPT1=lp\n" + bad);
}

TEST(PortCommand, SetsOnePortAndKeepsTheRest) {
  TempDir dir;
  dir.write("MARKAT.PRT", "LPT1=lp\nenvelope=DL\n");
  CommandResult result = runMarkatCommand(dir.path(), {"port", "lpt3:", "pdf:preview.pdf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "LPT3: now leads to pdf:preview.pdf\n");
  // The port is accepted in lower case with a colon but stored as LPT3, and its line goes after
  // LPT1 and before the envelope.
  EXPECT_EQ(dir.read("MARKAT.PRT"), "LPT1=lp\nLPT3=pdf:preview.pdf\nenvelope=DL\n");
  EXPECT_EQ(runMarkatCommand(dir.path(), {"port", "--paper", "A4", "--envelope", "c6"}).status, 0);
  // Sizes are stored in one spelling whatever was typed: A4 becomes a4, c6 becomes C6.
  EXPECT_EQ(dir.read("MARKAT.PRT"), "LPT1=lp\nLPT3=pdf:preview.pdf\nenvelope=C6\npaper=a4\n");
}

TEST(PortCommand, CreatesTheFileWhenThereIsNone) {
  TempDir dir;
  EXPECT_EQ(runMarkatCommand(dir.path(), {"port", "LPT2", "lp:office"}).status, 0);
  // Only the value that was set is written; defaults are not spelled out in a new file.
  EXPECT_EQ(dir.read("MARKAT.PRT"), "LPT2=lp:office\n");
}

TEST(PortCommand, RefusesToRewriteAFileWithLinesItCannotTake) {
  TempDir dir;
  dir.write("MARKAT.PRT", "LPT1=lp\nprinter=big\n");
  CommandResult result = runMarkatCommand(dir.path(), {"port", "LPT2", "lp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("line 2: printer=big"), std::string::npos) << result.err;
  // The valid LPT2 setting is not added either, so the line that was not understood survives.
  EXPECT_EQ(dir.read("MARKAT.PRT"), "LPT1=lp\nprinter=big\n");
}

TEST(PortCommand, ListsButChangesNothingWhileTheDirectoryIsInUse) {
  TempDir dir;
  // Declared after dir, so it is destroyed first and the lock is let go before the temporary
  // directory object ends.
  platform::DirectoryLock other(dir.path());
  ASSERT_TRUE(other.acquired());
  EXPECT_EQ(runMarkatCommand(dir.path(), {"port"}).status, 0);
  CommandResult result = runMarkatCommand(dir.path(), {"port", "LPT1", "lp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(dir.exists("MARKAT.PRT"));
}

struct UsageCase {
  std::vector<std::string> words;
  std::string messagePart;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase; without it a failing case would be printed as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
  for (const std::string& word : c.words) *os << word << ' ';
}

class PortCommandUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(PortCommandUsage, IsStatusTwoWithALineAndWritesNothing) {
  TempDir dir;
  std::vector<std::string> words{"port"};
  words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
  CommandResult result = runMarkatCommand(dir.path(), words);
  EXPECT_EQ(result.status, 2);
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(result.err.rfind("markat port: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(GetParam().messagePart), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(dir.exists("MARKAT.PRT"));
}

// Each case pairs the words after `port` with a part of the expected message. --default is tried
// both with no port and with a port plus destination, as it takes a port alone.
INSTANTIATE_TEST_SUITE_P(
    Words, PortCommandUsage,
    ::testing::Values(UsageCase{{"LPT1"}, "a port and its destination"},
                      UsageCase{{"LPT1", "lp", "extra"}, "a port and its destination"},
                      UsageCase{{"LPT4", "lp"}, "\"LPT4\" is not LPT1, LPT2 or LPT3"},
                      UsageCase{{"LPT1", "lp:$(reboot)"}, "a queue name is"},
                      UsageCase{{"LPT2", "print:a b"}, "a queue name is"},
                      UsageCase{{"LPT2", "pdf:"}, "pdf: needs a FILE"},
                      UsageCase{{"--envelope", "B5"}, "not an envelope size"},
                      UsageCase{{"--paper", "legal"}, "not a paper size"},
                      UsageCase{{"--colour", "red"}, "--colour"},
                      UsageCase{{"--default"}, "--default goes with one port alone"},
                      UsageCase{{"LPT1", "lp", "--default"}, "--default goes with one port alone"},
                      UsageCase{{"LPT5", "--default"}, "\"LPT5\" is not LPT1, LPT2 or LPT3"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) {
      std::string joined;
      for (const std::string& word : info.param.words) joined += word + " ";
      // Test names within a suite must be unique, and the leading index ensures that even if two
      // labels come out the same.
      return std::to_string(info.index) + "_" + caseLabel({joined});
    });

}  // namespace
}  // namespace markat::test

// Commands that only read open nothing for writing: they work on a read-only disk. The
// directory lock is for those who may write; a closed standard output ends a command
// quietly; --output reaches streams where they are.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/CommandRun.h"
#include "support/MountedDirectory.h"
#include "support/ScreenSessionHelpers.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kSettings = "ADDRESS.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nN\r\n";

struct ReadingCase {
  const char* name;
  std::vector<std::string> words;  // ELSEWHERE stands for a writable directory
};

class OnAReadOnlyDisk : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(OnAReadOnlyDisk, ACommandThatWritesNothingThereWorks) {
  if (::geteuid() != 0) GTEST_SKIP() << "a read-only bind mount needs root";
  TempDir dir, elsewhere;
  dir.write("ADDRESS.LST", numberedList(3, {2}));
  dir.write("MARKAT.CFG", kSettings);
  dir.write("RETADDR.FIL", recordBytes({"SENDER"}));
  dir.write("new.csv", "Line 1,Line 2,Line 3,Line 4,Line 5\r\nAnn,1 Main St,,,Springfield IL 62701\r\n");
  MountedDirectory mount(dir.path());
  if (!mount.bindToItself()) GTEST_SKIP() << "cannot bind-mount the directory: " << mount.problem();
  ASSERT_TRUE(mount.setReadOnly(true)) << mount.problem();
  std::vector<std::string> words = GetParam().words;
  for (std::string& word : words)
    if (word.starts_with("ELSEWHERE")) word.replace(0, 9, elsewhere.path());
  CommandResult result = runMarkatCommand(dir.path(), words);
  EXPECT_EQ(result.status, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OnAReadOnlyDisk,
    ::testing::Values(ReadingCase{"ImportDryRun", {"import", "--dry-run", "new.csv"}},
                      ReadingCase{"List", {"list"}},
                      ReadingCase{"Export", {"export"}},
                      ReadingCase{"ExportElsewhere", {"export", "--output", "ELSEWHERE/out.csv"}},
                      ReadingCase{"EnvelopesElsewhere", {"envelopes", "--to", "ELSEWHERE/cap.prn"}},
                      ReadingCase{"Port", {"port"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Anyone who can read a directory could otherwise take its lock and keep its owner out.
TEST(DirectoryLock, IsRefusedToAUserWhoCannotWriteTheDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  TempDir parent;
  ASSERT_EQ(::chmod(parent.path().c_str(), 0755), 0);
  const std::string dir = parent.file("data");
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  parent.write("data/ADDRESS.LST", recordBytes({"OWNER"}));
  const std::string program = parent.file("markat");
  std::filesystem::copy_file(MARKAT_BINARY, program);
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  const std::string asReader = "cd " + dir + " && setpriv --reuid=nobody --regid=nogroup --clear-groups " + program;
  if (std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0)
    GTEST_SKIP() << "setpriv cannot run a command as the user nobody";
  for (const char* command : {" import --dry-run ADDRESS.LST", " port LPT1 lp"}) {
    const std::string said = shellOutput("(" + asReader + command + "; echo status $?)");
    EXPECT_TRUE(holds(said, "the directory " + dir + " cannot be written (Permission denied)\nstatus 1")) << said;
  }
  // What only reads still works for the reader.
  EXPECT_TRUE(holds(shellOutput("(" + asReader + " list)"), "OWNER")) << shellOutput("(" + asReader + " list)");
}

struct ClosedOutputCase {
  const char* name;
  int records;
};

class ClosedOutput : public ::testing::TestWithParam<ClosedOutputCase> {};

// `markat list | head -1`: the reader has what it wanted; the command ends as quietly
// for a list of thousands as for one of a record.
TEST_P(ClosedOutput, EndsTheCommandQuietlyWithStatusZero) {
  TempDir dir;
  dir.write("ADDRESS.LST", numberedList(GetParam().records));
  const std::string said = shellOutput("bash -c " + shellQuote("cd " + dir.path() + " && " + MARKAT_BINARY +
                                                               " list 2> err | head -1; echo status ${PIPESTATUS[0]}"));
  EXPECT_EQ(said, "#1\nstatus 0\n");
  EXPECT_EQ(dir.read("err"), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClosedOutput,
                         ::testing::Values(ClosedOutputCase{"OneRecord", 1}, ClosedOutputCase{"Thousands", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportOutput, StandardOutputAndAProcessSubstitutionTakeTheExport) {
  TempDir dir;
  dir.write("ADDRESS.LST", recordBytes({"ANN", "1 MAIN ST"}));
  const std::string csv = runMarkatCommand(dir.path(), {"export"}).out;
  ASSERT_TRUE(holds(csv, "ANN,1 MAIN ST")) << csv;
  const std::string run = "cd " + dir.path() + " && " + MARKAT_BINARY;
  EXPECT_EQ(shellOutput("(" + run + " export --output /dev/stdout 2>/dev/null)"), csv);
  EXPECT_EQ(shellOutput("bash -c " + shellQuote(run + " export --output >(cat > sub.csv) 2>/dev/null; wait $!; cat sub.csv")),
            csv);
}

}  // namespace
}  // namespace markat::test

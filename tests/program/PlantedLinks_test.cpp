// A link planted at the temporary name of any save of the program (the list an import
// writes, an export's output, the ports file, the settings, the compaction's work file)
// is never written through: its target stays as it was, the save fails saying which name
// is in the way, and the file it was for is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/CommandRun.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

struct SaveCase {
  const char* name;
  const char* temporary;  // where the link is planted
  const char* saved;      // the file the save is for, with its bytes before
  std::string before;
  // Runs the save in the session's directory; returns its exit status and what it said.
  std::pair<int, std::string> (*save)(Session& session);
};

std::pair<int, std::string> command(Session& session, const std::vector<std::string>& words) {
  CommandResult result = runMarkatCommand(session.dir.path(), words);
  return {result.status, result.err};
}

std::pair<int, std::string> importCsv(Session& session) {
  session.dir.write("new.csv", "Line 1,Line 2,Line 3,Line 4,Line 5\r\nAnn,1 Main St,,,Springfield IL 62701\r\n");
  return command(session, {"import", "new.csv"});
}
std::pair<int, std::string> exportCsv(Session& session) { return command(session, {"export", "--output", "out.csv"}); }
std::pair<int, std::string> setPort(Session& session) { return command(session, {"port", "LPT1", "printer.prn"}); }

// The full-screen program left with X; a key ends it at the fault no key can mend.
std::pair<int, std::string> leaveProgram(Session& session) {
  session.keys.key('X').key(' ');
  app::ProgramResult result = session.run();
  return {result.exitStatus, result.message};
}

const std::string kList = listBytes({{"ANN", "1 MAIN ST"}, {"", "DELETED"}, {"BOB", "2 MAIN ST"}});
// Lower case, so that leaving the program writes the settings.
const std::string kSettings = "address.lst\r\nN\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n";

class PlantedLink : public ::testing::TestWithParam<SaveCase> {};

TEST_P(PlantedLink, LeavesItsTargetAndTheFileAndFailsTheSaveNamingIt) {
  const SaveCase& c = GetParam();
  Session session;
  const TempDir& dir = session.dir;
  TempDir elsewhere;
  elsewhere.write("victim", "the user's own file");
  ASSERT_EQ(::chmod(elsewhere.file("victim").c_str(), 0600), 0);
  dir.write("ADDRESS.LST", kList);
  dir.write("MARKAT.CFG", kSettings);
  if (std::string(c.saved) != "ADDRESS.LST" && std::string(c.saved) != "MARKAT.CFG") dir.write(c.saved, c.before);
  ASSERT_EQ(::symlink(elsewhere.file("victim").c_str(), dir.file(c.temporary).c_str()), 0);

  const auto [status, said] = c.save(session);
  EXPECT_EQ(status, 1) << said;
  EXPECT_NE(said.find(std::string(c.temporary) + " is taken by a link"), std::string::npos) << said;
  EXPECT_EQ(elsewhere.read("victim"), "the user's own file");
  struct stat st {};
  ASSERT_EQ(::stat(elsewhere.file("victim").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(dir.read(c.saved), c.before);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PlantedLink,
    ::testing::Values(SaveCase{"Import", "ADDRESS.LST.$$$", "ADDRESS.LST", kList, importCsv},
                      SaveCase{"Export", "out.csv.$$$", "out.csv", "old export", exportCsv},
                      SaveCase{"Port", "MARKAT.PRT.$$$", "MARKAT.PRT", "LPT2=other.prn\n", setPort},
                      SaveCase{"SettingsSave", "MARKAT.CFG.$$$", "MARKAT.CFG", kSettings, leaveProgram},
                      SaveCase{"Compaction", "ADD$$$$$.LST", "ADDRESS.LST", kList, leaveProgram}),
    [](const auto& info) { return std::string(info.param.name); });

// In a shared directory with the sticky bit, another user's file at the temporary name
// can be neither reused nor removed: the save is refused and the user's file stays private.
TEST(PlantedFile, AnotherUsersFileInAStickyDirectoryIsNeitherUsedNorRemoved) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root";
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(dir.file("shared").c_str(), 01777), 0);
  dir.write("ADDRESS.LST", kList);
  dir.write("shared/contacts.csv", "private contacts");
  ASSERT_EQ(::chmod(dir.file("shared/contacts.csv").c_str(), 0600), 0);
  dir.write("shared/contacts.csv.$$$", "");
  ASSERT_EQ(::chmod(dir.file("shared/contacts.csv.$$$").c_str(), 0666), 0);
  ASSERT_EQ(::chown(dir.file("shared/contacts.csv.$$$").c_str(), 65534, 65534), 0);

  CommandResult result = runMarkatCommand(dir.path(), {"export", "--output", "shared/contacts.csv"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("contacts.csv.$$$ is taken by another user's file"), std::string::npos) << result.err;
  EXPECT_EQ(dir.read("shared/contacts.csv"), "private contacts");
  EXPECT_EQ(dir.read("shared/contacts.csv.$$$"), "");
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("shared/contacts.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, 0u);
}

// The victim an ordinary user this time, who may write what the link points at: another
// user's link at the temporary name is never followed, however the kernel's own guard
// for sticky directories is set.
TEST(PlantedFile, AnotherUsersLinkInAStickyDirectoryIsNotFollowedForAnOrdinaryUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  if (std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0)
    GTEST_SKIP() << "setpriv cannot run a command as the user nobody";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string program = dir.file("markat");
  std::filesystem::copy_file(MARKAT_BINARY, program);
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  dir.write("ADDRESS.LST", kList);
  ASSERT_EQ(::chmod(dir.file("ADDRESS.LST").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(dir.file("shared").c_str(), 01777), 0);
  // The user's own files: the export's old output and one the link points at.
  for (const char* own : {"shared/contacts.csv", "shared/notes.txt"}) {
    dir.write(own, std::string("private ") + own);
    ASSERT_EQ(::chmod(dir.file(own).c_str(), 0600), 0);
    ASSERT_EQ(::chown(dir.file(own).c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::symlink(dir.file("shared/notes.txt").c_str(), dir.file("shared/contacts.csv.$$$").c_str()), 0);

  const std::string said =
      shellOutput("(cd " + shellQuote(dir.path()) + " && setpriv --reuid=nobody --regid=nogroup --clear-groups " +
                  shellQuote(program) + " export --output shared/contacts.csv; echo status $?)");
  EXPECT_NE(said.find("contacts.csv.$$$ is taken by a link"), std::string::npos) << said;
  EXPECT_NE(said.find("status 1"), std::string::npos) << said;
  EXPECT_EQ(dir.read("shared/notes.txt"), "private shared/notes.txt");
  EXPECT_EQ(dir.read("shared/contacts.csv"), "private shared/contacts.csv");
  struct stat st {};
  ASSERT_EQ(::lstat(dir.file("shared/contacts.csv.$$$").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
}  // namespace markat::test

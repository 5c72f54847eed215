// Saving a file: what stands at the temporary name is never written through, the file
// keeps its mode, owner and hard links, and streams are written where they are.
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "platform/IoError.h"
#include "support/FileIdentity.h"
#include "support/TempDir.h"

namespace markat::platform {
namespace {

// lstat describes a link itself and not what it points to, so the tests can tell a link that is
// still there from a file that took its place.
struct stat statOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// What can stand at the temporary name when a save begins.
struct PlantedCase {
  const char* name;
  // Puts the obstacle at the path given; dir is there for the cases that need a second file to
  // point at.
  void (*plant)(const test::TempDir& dir, const std::string& at);
};

// Writing through this link would overwrite the victim, whose bytes are read back after the save.
void linkToVictim(const test::TempDir& dir, const std::string& at) {
  ASSERT_EQ(::symlink(dir.file("victim").c_str(), at.c_str()), 0);
}
// A dangling link: a plain creating open would follow it and bring its target into being, so the
// test checks that "nothing" still does not exist.
void linkToNothing(const test::TempDir& dir, const std::string& at) {
  ASSERT_EQ(::symlink(dir.file("nothing").c_str(), at.c_str()), 0);
}
void directory(const test::TempDir&, const std::string& at) { ASSERT_EQ(::mkdir(at.c_str(), 0755), 0); }
// A plain file, told from a leftover of one's own only by its owner. Giving it away needs root, so
// other users skip the case.
void anotherUsersFile(const test::TempDir&, const std::string& at) {
  int fd = ::open(at.c_str(), O_WRONLY | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  ::close(fd);
  if (::chown(at.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "giving a file to another user needs root";
}

class PlantedAtTheTemporaryName : public ::testing::TestWithParam<PlantedCase> {};

// Each case plants its obstacle first, then saves over an existing LIST.LST. The save has to
// throw, and the victim, the old list and the obstacle must all be as they were.
TEST_P(PlantedAtTheTemporaryName, IsLeftAloneAndTheSaveFailsNamingItWithTheOldFileKept) {
  test::TempDir dir;
  dir.write("victim", "the victim's own bytes");
  dir.write("LIST.LST", "old list");
  const std::string temporary = dir.file("LIST.LST.$$$");
  GetParam().plant(dir, temporary);
  // A skip or a failed assertion in the plant function returns from that function only, so the
  // test body has to ask for the skip itself.
  if (testing::Test::IsSkipped()) return;
  // Taken before the save: an obstacle that was removed and made again would show as another inode
  // or mode.
  const struct stat planted = statOf(temporary);
  try {
    replaceFile(dir.path(), "LIST.LST", "new list");
    FAIL() << "the save went through what stands at its temporary name";
  } catch (const IoError& error) {
    // The fault is about the file the user is saving; the temporary name appears in the reason
    // only.
    EXPECT_EQ(error.subject, "LIST.LST");
    EXPECT_NE(error.reason.find("LIST.LST.$$$ is taken by"), std::string::npos) << error.reason;
  }
  EXPECT_EQ(dir.read("victim"), "the victim's own bytes");
  EXPECT_EQ(dir.read("LIST.LST"), "old list");
  EXPECT_FALSE(dir.exists("nothing"));
  EXPECT_EQ(statOf(temporary).st_ino, planted.st_ino);
  EXPECT_EQ(statOf(temporary).st_mode, planted.st_mode);
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedAtTheTemporaryName,
                         ::testing::Values(PlantedCase{"LinkToAFile", linkToVictim},
                                           PlantedCase{"LinkToNothing", linkToNothing},
                                           PlantedCase{"Directory", directory},
                                           PlantedCase{"AnotherUsersFile", anotherUsersFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save killed on its way leaves its temporary file: the next save of the file takes
// the name back.
TEST(FileReplacement, ALeftoverOfAnEarlierSaveIsRemovedByTheNextOne) {
  test::TempDir dir;
  dir.write("MARKAT.CFG", "old");
  // An ordinary file of the same user, unlike the planted obstacles, so the save may remove it and
  // go on.
  dir.write("MARKAT.CFG.$$$", "half of a killed save");
  replaceFile(dir.path(), "MARKAT.CFG", "new");
  EXPECT_EQ(dir.read("MARKAT.CFG"), "new");
  EXPECT_FALSE(dir.exists("MARKAT.CFG.$$$"));
}

// A hard link of one's own file at the name is a name, not the file: only the name goes.
TEST(FileReplacement, AHardLinkAtTheTemporaryNameLosesOnlyThatName) {
  test::TempDir dir;
  dir.write("victim", "the victim's own bytes");
  // Truncating and writing the file at the temporary name would change the victim too, since both
  // names lead to one inode.
  ASSERT_EQ(::link(dir.file("victim").c_str(), dir.file("LIST.LST.$$$").c_str()), 0);
  replaceFile(dir.path(), "LIST.LST", "new list");
  EXPECT_EQ(dir.read("victim"), "the victim's own bytes");
  EXPECT_EQ(dir.read("LIST.LST"), "new list");
  EXPECT_FALSE(dir.exists("LIST.LST.$$$"));
}

TEST(FileReplacement, ANewFileIsCreatedExclusivelyAndNeverThroughALink) {
  test::TempDir dir;
  dir.write("victim", "kept");
  ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file("ADD$$$$$.LST").c_str()), 0);
  // The name is already taken by the link, so creation must fail even though the link leads to a
  // writable file.
  EXPECT_THROW(createExclusive(dir.path(), "ADD$$$$$.LST", "ADDRESS.LST"), IoError);
  EXPECT_EQ(dir.read("victim"), "kept");
}

// One save under a given umask, with or without an older file. The expected mode is compared with
// the file type bits masked off.
struct ModeCase {
  const char* name;
  mode_t umask;
  int oldMode;  // -1: no file before the save
  mode_t expected;
};

class SavedMode : public ::testing::TestWithParam<ModeCase> {};

// A replaced file keeps its permission bits; a new one gets what the umask leaves.
TEST_P(SavedMode, IsTheOldFilesOrTheUmasks) {
  const ModeCase& c = GetParam();
  test::TempDir dir;
  if (c.oldMode >= 0) {
    dir.write("FILE", "old");
    // chmod is not subject to the umask, so the old file has exactly the mode of the case.
    ASSERT_EQ(::chmod(dir.file("FILE").c_str(), static_cast<mode_t>(c.oldMode)), 0);
  }
  // The umask belongs to the whole process, so it is changed only around the save and put back
  // before anything else is created.
  const mode_t saved = ::umask(c.umask);
  replaceFile(dir.path(), "FILE", "new");
  ::umask(saved);
  EXPECT_EQ(dir.read("FILE"), "new");
  EXPECT_EQ(statOf(dir.file("FILE")).st_mode & 07777, c.expected);
}

// A new file starts from 0666: umask 077 leaves 0600 and umask 002 leaves 0664. GroupReadable
// pairs umask 077 with an old mode of 0640, so a save that applied the umask to the old mode would
// give 0600 and fail.
INSTANTIATE_TEST_SUITE_P(Modes, SavedMode,
                         ::testing::Values(ModeCase{"Private", 022, 0600, 0600},
                                           ModeCase{"GroupReadable", 077, 0640, 0640},
                                           ModeCase{"ReadOnlyForAll", 022, 0444, 0444},
                                           ModeCase{"NewUnderUmask077", 077, -1, 0600},
                                           ModeCase{"NewUnderUmask022", 022, -1, 0644},
                                           ModeCase{"NewUnderUmask002", 002, -1, 0664}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplacement, AReplacedFileKeepsItsOwnerAndGroupWhereThatMayBeSet) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root";
  test::TempDir dir;
  dir.write("FILE", "old");
  ASSERT_EQ(::chown(dir.file("FILE").c_str(), 65534, 65534), 0);
  // The new content comes from a process running as root, so without handing the file back it
  // would end up owned by root.
  replaceFile(dir.path(), "FILE", "new");
  EXPECT_EQ(statOf(dir.file("FILE")).st_uid, 65534u);
  EXPECT_EQ(statOf(dir.file("FILE")).st_gid, 65534u);
}

// Every name of a file of several names sees the new content.
TEST(FileReplacement, AFileWithASecondHardLinkIsWrittenInPlace) {
  test::TempDir dir;
  // Longer than the new content, so a write in place that forgot to cut the file would leave a
  // tail of old bytes.
  dir.write("FILE", "old content, longer than the new");
  ASSERT_EQ(::link(dir.file("FILE").c_str(), dir.file("OTHER NAME").c_str()), 0);
  // Renaming a new file over FILE would leave OTHER NAME with the old content. The unchanged inode
  // shows that this did not happen.
  const ino_t before = test::inodeOf(dir.file("FILE"));
  replaceFile(dir.path(), "FILE", "new");
  EXPECT_EQ(dir.read("FILE"), "new");
  EXPECT_EQ(dir.read("OTHER NAME"), "new");
  EXPECT_EQ(test::inodeOf(dir.file("FILE")), before);
  EXPECT_FALSE(dir.exists("FILE.$$$"));
}

// A link is followed: its target is replaced, beside itself, keeping its mode.
TEST(FileReplacement, ALinkIsFollowedToItsTargetWhichKeepsItsMode) {
  test::TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
  dir.write("real/contacts.csv", "old");
  ASSERT_EQ(::chmod(dir.file("real/contacts.csv").c_str(), 0600), 0);
  // The target is relative, so it has to be resolved from the directory of the link and not from
  // the working directory.
  ASSERT_EQ(::symlink("real/contacts.csv", dir.file("out.csv").c_str()), 0);
  writeOutput(dir.file("out.csv"), "new");
  EXPECT_TRUE(S_ISLNK(statOf(dir.file("out.csv")).st_mode));
  EXPECT_EQ(dir.read("real/contacts.csv"), "new");
  EXPECT_EQ(statOf(dir.file("real/contacts.csv")).st_mode & 07777, 0600u);
  EXPECT_FALSE(dir.exists("real/contacts.csv.$$$"));
}

TEST(FileReplacement, AFifoIsWrittenAsAStreamAndStaysAFifo) {
  test::TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO blocks until the other end is opened too, so the reader needs a thread of its
  // own.
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    // read gives 0 only once the last writer has closed, so the join below also depends on
    // writeOutput closing the FIFO.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
  });
  writeOutput(fifo, "through the pipe");
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
}

// /dev/fd/N (a process substitution) and /dev/stdout are descriptors already open.
TEST(FileReplacement, AnOpenDescriptorsPathIsWrittenThroughTheDescriptor) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // These few bytes fit in the pipe's buffer, so the write finishes before anyone reads.
  writeOutput("/dev/fd/" + std::to_string(ends[1]), "substituted");
  ::close(ends[1]);
  // Zeroed, so that the 11 bytes of "substituted" are followed by a terminator when the buffer is
  // made a string.
  char buffer[64] = {};
  EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 11);
  EXPECT_EQ(std::string(buffer), "substituted");
  ::close(ends[0]);
  EXPECT_TRUE(isStreamOutput("/dev/stdout"));
}

// A rename over a device node would leave an ordinary file there, so type and inode are compared.
// /dev/full refuses each write with "no space left", which has to arrive as DiskFull.
TEST(FileReplacement, ADeviceIsWrittenInPlaceAndNeverReplaced) {
  const struct stat before = statOf("/dev/null");
  writeOutput("/dev/null", "gone");
  EXPECT_TRUE(S_ISCHR(statOf("/dev/null").st_mode));
  EXPECT_EQ(statOf("/dev/null").st_ino, before.st_ino);
  EXPECT_FALSE(::access("/dev/null.$$$", F_OK) == 0);
  try {
    writeOutput("/dev/full", "no room");
    FAIL() << "a write to /dev/full succeeded";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::DiskFull);
  }
  EXPECT_TRUE(S_ISCHR(statOf("/dev/full").st_mode));
}

TEST(FileReplacement, AnAppendKeepsTheModeAndEveryHardLink) {
  test::TempDir dir;
  dir.write("LPT1.PRN", "job 1;");
  ASSERT_EQ(::chmod(dir.file("LPT1.PRN").c_str(), 0600), 0);
  appendWhole(dir.path(), "LPT1.PRN", "job 2;");
  EXPECT_EQ(dir.read("LPT1.PRN"), "job 1;job 2;");
  EXPECT_EQ(statOf(dir.file("LPT1.PRN")).st_mode & 07777, 0600u);
  // The second name is added after the first append, so the next append must reach the same inode
  // for SECOND to show job 3.
  ASSERT_EQ(::link(dir.file("LPT1.PRN").c_str(), dir.file("SECOND").c_str()), 0);
  appendWhole(dir.path(), "LPT1.PRN", "job 3;");
  EXPECT_EQ(dir.read("SECOND"), "job 1;job 2;job 3;");
  // Appending to a file that does not exist creates it.
  appendWhole(dir.path(), "NEW.PRN", "first job");
  EXPECT_EQ(dir.read("NEW.PRN"), "first job");
}

}  // namespace
}  // namespace markat::platform

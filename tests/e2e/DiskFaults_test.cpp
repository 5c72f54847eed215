// Real disk faults under the real program in a terminal: a data directory that turns
// read-only, and one on a disk that fills up. Both need root to mount.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "model/settings/Settings.h"
#include "support/MountedDirectory.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat {
namespace {

using test::MountedDirectory;

const std::string kMainMenu = "Add New Names To Database";

class DiskFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a test disk needs root";
    if (!test::TmuxServer::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // The program in the data directory, at its main menu.
  test::TmuxPane startAtMainMenu() {
    test::TmuxPane pane = tmux.start(data.path(), test::shellQuote(MARKAT_BINARY));
    EXPECT_TRUE(pane.waitForText(kMainMenu)) << pane.dump();
    return pane;
  }

  // Row 24 shows the message from column col on, bright white on black.
  static void expectRow24Message(test::TmuxPane& pane, const std::string& message, int col) {
    ASSERT_TRUE(pane.waitForText(message)) << pane.dump();
    test::TerminalScreen screen = pane.screen();
    EXPECT_EQ(screen.text(24, col, col + static_cast<int>(message.size()) - 1), message) << pane.dump();
    EXPECT_EQ(screen.at(24, col).pcForeground(), 15);
    EXPECT_EQ(screen.at(24, col).pcBackground(), 0);
  }

  test::TempDir data;
  test::TmuxServer tmux;
};

// Read-only from the start: a mount with files open for writing cannot turn read-only.
TEST_F(DiskFaults, AReadOnlyDataDirectoryIsWriteProtectedUntilItIsWritableAgain) {
  MountedDirectory mount(data.path());
  if (!mount.bindToItself()) GTEST_SKIP() << "cannot bind-mount the data directory: " << mount.problem();
  ASSERT_TRUE(mount.setReadOnly(true)) << mount.problem();
  test::TmuxPane pane = tmux.start(data.path(), test::shellQuote(MARKAT_BINARY));
  expectRow24Message(pane, "Disk is write protected. Remove write protection, then press a key...", 5);
  EXPECT_FALSE(data.exists("RETADDR.FIL"));

  ASSERT_TRUE(mount.setReadOnly(false)) << mount.problem();
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText(kMainMenu)) << pane.dump();
  EXPECT_TRUE(data.exists("RETADDR.FIL"));
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  EXPECT_EQ(data.read(app::ConfigFile), app::settingsFileBytes(app::Settings{}));
}

TEST_F(DiskFaults, AFullDiskIsReportedUntilThereIsRoomThenTheSettingsAreWritten) {
  MountedDirectory mount(data.path());
  if (!mount.smallDisk("64k")) GTEST_SKIP() << "cannot mount a small disk: " << mount.problem();
  test::TmuxPane pane = startAtMainMenu();

  {
    // Fills the disk to the last byte.
    std::ofstream filler(data.file("FILLER.BIN"), std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  pane.sendKeys({"x"});
  expectRow24Message(pane, "Disk full. Make room on the disk, then press any key . . .", 5);

  ::unlink(data.file("FILLER.BIN").c_str());
  pane.sendKeys({"Enter"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  EXPECT_EQ(data.read(app::ConfigFile), app::settingsFileBytes(app::Settings{}));
}

}  // namespace
}  // namespace markat

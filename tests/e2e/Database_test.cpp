// The database screens in a real terminal: adding, finding, printing, browsing and
// printing by number, checked on the screen, in the list file and in the printed bytes.
#include <gtest/gtest.h>

#include <thread>

#include "model/lists/AddressRecord.h"
#include "support/Session.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

constexpr const char* kStatusText = "T MARGIN= 2.2\"";
constexpr const char* kLoadingKey = "press any key to print envelope, or Q to abort.";

// Records follow each other without separators, so record n starts at (n - 1) * db::RecordSize. A
// count of 0 gives an empty list.
std::string numberedListOf(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    const std::string k = std::to_string(n);
    const db::AddressRecord record = db::makeRecord({"NAME " + k, "STREET " + k, "TOWN " + k});
    bytes.append(record.bytes.data(), db::RecordSize);
  }
  return bytes;
}

// Both texts must stand in the same capture, so a screen that shows just one of them does not pass
// for the menu.
bool mainMenuShown(const std::vector<std::string>& lines) {
  return linesHold(lines, "EXit to DOS") && linesHold(lines, kStatusText);
}

class Database : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  }

  // Waits until the capture file of LPT1: holds the given number of whole envelopes.
  bool waitForEnvelopes(std::size_t count) {
    // Two hundred tries 50 ms apart give about ten seconds. The count covers the whole capture
    // file, so the second job is awaited with 2, not 1.
    for (int tries = 0; tries < 200; ++tries) {
      const std::string printed = dir.read("LPT1.PRN");
      std::size_t found = 0;
      // This sequence closes an envelope, so once it is found all the bytes of that envelope
      // before it are in the file too.
      for (std::size_t at = printed.find("\x1b&l1L\f"); at != std::string::npos; at = printed.find("\x1b&l1L\f", at + 1))
        ++found;
      if (found >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The attention line left empty, then any key at the loading instructions.
  void printWithoutAttention(TmuxPane& pane) {
    ASSERT_TRUE(pane.waitForText("If none desired, press ENTER.")) << pane.dump();
    pane.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForText(kLoadingKey)) << pane.dump();
    // Any key but Q will do here, as Q would abort the job.
    pane.sendKeys({"Space"});
  }

  TempDir dir;    // the program's data directory
  // A directory of its own keeps the status file out of the program's data directory.
  TempDir shell;  // what the shell records
};

TEST_F(Database, AddFindPrintBrowseAndPrintByNumber) {
  dir.write("ADDRESS.LST", numberedListOf(7));
  TmuxServer tmux;
  // The shell records the exit status where the test can wait for it.
  TmuxPane pane = tmux.start(dir.path(), "sh -c " + shellQuote(shellQuote(MARKAT_BINARY) + "; echo $? > " +
                                                                 shellQuote(shell.file("status"))));
  ASSERT_TRUE(pane.waitForText(kStatusText)) << pane.dump();

  pane.sendKeys({"a"});
  // Seven records are stored; the screen already counts the one about to be typed.
  ASSERT_TRUE(pane.waitForText("This database contains 8 records.")) << pane.dump();
  for (const char* line : {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}) {
    pane.sendText(line);
    pane.sendKeys({"Enter"});
  }
  // The record has five lines. Three were typed, and these two keys leave the last two blank.
  pane.sendKeys({"Enter", "Enter"});
  ASSERT_TRUE(pane.waitForText("Is all data correct? [Y/N]")) << pane.dump();
  pane.sendKeys({"y"});
  ASSERT_TRUE(pane.waitForText("Return to Main Menu.......X")) << pane.dump();
  const db::AddressRecord jane = db::makeRecord({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"});
  const std::string janeBytes(jane.bytes.data(), db::RecordSize);
  // The record is in the file as soon as it is confirmed, at the end and before any exit.
  EXPECT_EQ(dir.read("ADDRESS.LST"), numberedListOf(7) + janeBytes);
  pane.sendKeys({"x"});
  ASSERT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();

  pane.sendKeys({"p"});
  ASSERT_TRUE(pane.waitForText("Type any part of a name or address")) << pane.dump();
  // Lower case on purpose: the search must find "12 ELM ST", in the second line of the record,
  // whatever the case.
  pane.sendText("elm st");
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("Record #: 8")) << pane.dump();
  EXPECT_TRUE(linesHold(pane.lines(), "ANYTOWN NY 12345"));
  pane.sendKeys({"p"});
  printWithoutAttention(pane);
  ASSERT_TRUE(waitForEnvelopes(1)) << dir.read("LPT1.PRN");
  ASSERT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  // Kept because the next job is appended to the same file; its length marks where that job
  // starts.
  const std::string first = dir.read("LPT1.PRN");
  // The fitted line is compared together with its line end, so the padding is checked as well as
  // the text.
  EXPECT_NE(first.find(jane.line(1) + "\r\n"), std::string::npos);
  EXPECT_NE(first.find(jane.line(3) + "\r\n"), std::string::npos);

  pane.sendKeys({"s"});
  ASSERT_TRUE(pane.waitForText("Record 6")) << pane.dump();
  EXPECT_TRUE(linesHold(pane.lines(), "Database in use:  ADDRESS.LST"));
  pane.sendKeys({"PageDown"});
  // A page has six places. The second one runs from 7 to 12 although the list ends at 8, so
  // "Record 12" shows that the page has turned.
  ASSERT_TRUE(pane.waitForText("Record 12")) << pane.dump();
  EXPECT_TRUE(linesHold(pane.lines(), "NAME 7"));
  EXPECT_TRUE(linesHold(pane.lines(), "JANE ROE"));
  pane.sendKeys({"PageUp"});
  // The second page holds just NAME 7 and JANE ROE, so NAME 1 cannot be left over from it.
  ASSERT_TRUE(pane.waitForText("NAME 1")) << pane.dump();

  pane.sendKeys({"F4"});
  ASSERT_TRUE(pane.waitForText("Enter Record Number To Print:")) << pane.dump();
  pane.sendText("3");
  pane.sendKeys({"Enter"});
  printWithoutAttention(pane);
  ASSERT_TRUE(waitForEnvelopes(2)) << dir.read("LPT1.PRN");
  ASSERT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  // Without the cut, JANE ROE from the first job would still be found and the check for her
  // absence below would fail.
  const std::string second = dir.read("LPT1.PRN").substr(first.size());
  EXPECT_NE(second.find(db::fitLine("NAME 3") + "\r\n"), std::string::npos);
  EXPECT_NE(second.find(db::fitLine("TOWN 3") + "\r\n"), std::string::npos);
  EXPECT_EQ(second.find("JANE ROE"), std::string::npos);

  pane.sendKeys({"x"});
  ASSERT_TRUE(pane.waitForExit().has_value()) << pane.dump();
  // The pane's own status is that of the shell, whose last command is echo, so the program's
  // status is read from the file.
  EXPECT_EQ(shell.read("status"), "0\n");
  // No record was deleted, so leaving the program must not change a byte of the list.
  EXPECT_EQ(dir.read("ADDRESS.LST"), numberedListOf(7) + janeBytes);
}

}  // namespace
}  // namespace markat::test

// Lists, the listing and the configuration screens in a real terminal: everything the
// user changes is found again by the next run.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "model/lists/AddressRecord.h"
#include "support/Session.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

constexpr const char* kMainMenuItem = "EXit to DOS";

class Configuration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  }

  // Each run in a terminal server of its own.
  TmuxPane startMarkat(TmuxServer& tmux) {
    TmuxPane pane = tmux.start(dir.path(), shellQuote(MARKAT_BINARY));
    EXPECT_TRUE(pane.waitForText(kMainMenuItem)) << pane.dump();
    return pane;
  }

  // Sends keys, then waits for a text that shows they were acted on.
  void step(TmuxPane& pane, const std::vector<std::string>& keys, const std::string& expected) {
    pane.sendKeys(keys);
    // A failed ASSERT leaves this helper but not the test, so later steps still run and one missed
    // screen can bring a row of failures.
    ASSERT_TRUE(pane.waitForText(expected)) << "waiting for \"" << expected << "\"\n" << pane.dump();
  }
  void typeLine(TmuxPane& pane, const std::string& text, const std::string& expected) {
    // An empty text sends Enter alone, which leaves the field blank.
    if (!text.empty()) pane.sendText(text);
    step(pane, {"Enter"}, expected);
  }

  void addRecord(TmuxPane& pane, const std::vector<std::string>& lines) {
    step(pane, {"a"}, "ENTER NEW RECORDS");
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) typeLine(pane, lines[k], "Line " + std::to_string(k + 1) + ":");
    typeLine(pane, lines.back(), "Is all data correct?");
    step(pane, {"y"}, "Return to Main Menu");
    step(pane, {"x"}, kMainMenuItem);
  }

  // Waits until a capture file holds a whole listing (it ends with the form-feed line).
  std::string waitForListing(const std::string& name) {
    // A hundred tries with 100 ms between them give the listing about ten seconds.
    for (int i = 0; i < 100; ++i) {
      std::string bytes = dir.exists(name) ? dir.read(name) : "";
      // The file may be read while it is still being written, so its size proves nothing; the
      // closing form-feed line does.
      if (bytes.size() >= 3 && bytes.compare(bytes.size() - 3, 3, "\f\r\n") == 0) return bytes;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << name << " never held a whole listing";
    return "";
  }

  TempDir dir;
};

TEST_F(Configuration, EverySettingAndRecordIsFoundAgainByTheNextRun) {
  const std::vector<std::string> ann = {"ANN ABLE", "1 ASH ROAD", "ALBANY NY 12207", "", ""};
  const std::vector<std::string> bob = {"BOB BAKER", "2 BIRCH LANE", "BOSTON MA 02108", "", ""};
  // The listing sets two records side by side: four blanks, the first name fitted to its width,
  // ten blanks, then the second name.
  const std::string row1 = "    " + db::fitLine(ann[0]) + std::string(10, ' ') + db::fitLine(bob[0]) + "\r\n";
  {
    // This server lives in the inner block, so it is gone before the second run starts and only
    // the files carry anything over.
    TmuxServer tmux;
    TmuxPane pane = startMarkat(tmux);
    step(pane, {"d"}, "SELECT DATABASE");
    // The typed name gets capitals and the .LST ending.
    typeLine(pane, "friends", "FRIENDS.LST");
    addRecord(pane, ann);
    addRecord(pane, bob);

    step(pane, {"n"}, "PRINT ALL RECORDS");
    step(pane, {"p"}, kMainMenuItem);
    const std::string listing = waitForListing("LPT1.PRN");
    // The literal is split because E is a hex digit and would otherwise be read as part of \x1b.
    // ESC, E, CR and LF are four bytes, so the first row starts at offset 4.
    EXPECT_EQ(listing.substr(0, 4), "\x1b" "E\r\n");
    EXPECT_EQ(listing.substr(4, row1.size()), row1);

    step(pane, {"c"}, "PROGRAM CONFIGURATION");
    step(pane, {"f"}, "FONT CARTRIDGE SELECTION MENU");
    step(pane, {"t"}, "Press any key to continue");
    step(pane, {"Space"}, "PROGRAM CONFIGURATION");
    step(pane, {"p"}, "SELECT PRINTER PORT");
    step(pane, {"2"}, "Destination for LPT2 (Enter keeps it):");
    step(pane, {"Enter"}, "PROGRAM CONFIGURATION");
    step(pane, {"m"}, "SET ADDRESS PRINT MARGINS");
    step(pane, {"l"}, "Inches From Left");
    // The screen shows 3.0, but the settings file keeps the number as 3.
    typeLine(pane, "3", "L MARGIN= 3.0\"");
    step(pane, {"t"}, "Inches from Top");
    typeLine(pane, "1.5", "T MARGIN= 1.5\"");
    step(pane, {"x"}, "PROGRAM CONFIGURATION");
    step(pane, {"x"}, kMainMenuItem);
    pane.sendKeys({"x"});
    EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  }
  EXPECT_EQ(dir.read("MARKAT.CFG"), "FRIENDS.LST\r\nY\r\nLPT2:\r\nT\r\nR\r\n3\r\n1.5\r\nY\r\n");
  EXPECT_EQ(dir.read("FRIENDS.LST"), listBytes({{ann[0], ann[1], ann[2]}, {bob[0], bob[1], bob[2]}}));

  TmuxServer tmux;
  TmuxPane pane = startMarkat(tmux);
  // Index 24 is the 25th row. Its values can only come from the files, since this run has changed
  // nothing yet.
  EXPECT_EQ(pane.lines().at(24),
            "█FRIENDS.LST█ ║ LPT2: ║ RETURN ADDRESS=Y ║ BAR ║ L MARGIN= 3.0\"║ T MARGIN= 1.5\"█");
  step(pane, {"n"}, "PRINT ALL RECORDS");
  step(pane, {"P"}, kMainMenuItem);
  // The first run printed to LPT1.PRN, so a listing here shows that the new port was taken up
  // again.
  EXPECT_EQ(waitForListing("LPT2.PRN").substr(4, row1.size()), row1);
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

}  // namespace
}  // namespace markat::test

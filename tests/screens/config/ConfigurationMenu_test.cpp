/*
 * Drives the configuration menu through whole program sessions: a script of keys is queued first,
 * with checks of the screen between them, and run() then plays it. The menu is entered from the
 * main menu with C and left with X, so most scripts end in two X keys, the second one ending the
 * program. The checks look at text and colours by row and column; what was saved is read
 * afterwards from the settings file, by line number.
 */
#include "screens/config/ConfigurationMenu.h"

#include <gtest/gtest.h>

#include "support/ConfigTestSupport.h"
#include "support/Session.h"

namespace markat::config {
namespace {

using platform::Screen;

using test::settingsLine;
constexpr auto text = test::screenText;

using ConfigurationMenuTest = test::ExitingSessionTest;

TEST_F(ConfigurationMenuTest, MenuItemsTitleAndPrompt) {
  session.keys.key('C').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION");
    EXPECT_EQ(s.cell(9, 30).foreground, 11);
    // keyCol is the column of the bright letter. Items start at column 32, so the D of "Select
    // Database", seven characters in, is at 39.
    const struct {
      int row;
      const char* text;
      int keyCol;
    } items[] = {
        {11, "Select Database", 39},       {12, "Select Font", 39},
        {13, "Configure Return Address", 42}, {14, "Select Printer Port", 39},
        {15, "Change Address Margins", 47}, {16, "Toggle PostNet Bar Code Printing", 47},
        {17, "EXit to Main Menu", 33},
    };
    for (const auto& item : items) {
      // Columns are inclusive: the 15 characters of "Select Database" run from 32 to 46, which is
      // 31 + 15.
      const int end = 31 + static_cast<int>(std::string(item.text).size());
      EXPECT_EQ(text(s, item.row, 32, end), item.text);
      for (int c = 32; c <= end; ++c)
        EXPECT_EQ(s.cell(item.row, c).foreground, c == item.keyCol ? 15 : 7) << "row " << item.row << " col " << c;
    }
    EXPECT_EQ(text(s, 19, 24, 57), "Press Highlighted Letter To Select");
    EXPECT_EQ(s.cell(19, 24).foreground, 11);
    EXPECT_EQ(text(s, 4, 20, 59), "ENVELOPE PRINTING ON THE DESKJET PRINTER");
    EXPECT_EQ(text(s, 25, 2, 12), "ADDRESS.LST");
  });
  session.keys.key('X').key('X');
  run();
}

TEST_F(ConfigurationMenuTest, BTwiceBringsTheStatusLineBack) {
  session.keys.key('C').check([&](const Screen& s) { EXPECT_EQ(text(s, 25, 44, 47), "BAR "); });
  session.keys.key('B').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 25, 44, 47), "    ");
    EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION");
  });
  session.keys.key('B').check([&](const Screen& s) { EXPECT_EQ(text(s, 25, 44, 47), "BAR "); });
  session.keys.key('X').key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 8), "Y");
}

TEST_F(ConfigurationMenuTest, BOnAValueOtherThanYOrNSetsY) {
  // The eighth line holds neither Y nor N and shows as off, so the first B switches it on instead
  // of to N.
  session.dir.write(app::ConfigFile, "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nmaybe\r\n");
  session.keys.key('C').check([&](const Screen& s) { EXPECT_EQ(text(s, 25, 44, 47), "    "); });
  session.keys.key('B').check([&](const Screen& s) { EXPECT_EQ(text(s, 25, 44, 47), "BAR "); });
  session.keys.key('X').key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 8), "Y");
}

TEST_F(ConfigurationMenuTest, LowerCaseKeysActAndXShowsTheChangedStatusOnTheMainScreen) {
  // The q stands for a key without a meaning here: it must neither leave the menu nor undo the b
  // before it.
  session.keys.key('c').key('b').key('q').key('x').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 22, 63, 77), "Change Database");  // the main menu is back
    EXPECT_EQ(s.cell(22, 63).background, 1);
    EXPECT_EQ(text(s, 25, 44, 47), "    ");
  });
  session.keys.key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 8), "N");
}

TEST_F(ConfigurationMenuTest, DChoosesTheDatabaseAndTheMenuComesBack) {
  // The typed name is put in capitals and given the .LST extension before it is shown, saved and
  // used for the file.
  session.keys.key('C').key('D').line("friends").check([&](const Screen& s) {
    EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION");
    EXPECT_EQ(text(s, 25, 2, 12), "FRIENDS.LST");
    // The database screen's banner stays above the menu.
    EXPECT_EQ(text(s, 4, 2, 13), "Version 4.01");
  });
  session.keys.key('X').key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 1), "FRIENDS.LST");
  EXPECT_TRUE(session.dir.exists("FRIENDS.LST"));
}

}  // namespace
}  // namespace markat::config

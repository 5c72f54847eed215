/*
 * Runs the whole program against scripted keys and a temporary data directory, then looks at the
 * screen, the files and the state it leaves. A test writes its files first, queues keys and screen
 * checks in the order they are to happen, and only then starts the run; a check sees the screen as
 * it stands at its place in the script. Scripts end with X, which leaves the main menu and
 * triggers the saving of settings and the compaction of the list. Tests that need the state
 * afterwards take session.program() and run it themselves.
 */
#include "program/Program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/Cp437.h"
#include "support/Session.h"

namespace markat::app {
namespace {

using platform::Screen;
using platform::toCp437;

// The check is non-fatal because a function that returns a value cannot use ASSERT. If stat fails,
// the zeroed struct gives inode 0.
ino_t inodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// The order of a directory iterator is unspecified, so the names are sorted before they are
// compared with a fixed list.
std::vector<std::string> directoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// 0xB1 is the medium shade character of code page 437; finding it in row 9 tells the logo from the
// later drawings.
bool showsWelcomeLogo(const Screen& s) { return s.text(9).find('\xB1') != std::string::npos; }
// Column ranges include both ends: 3 to 27 are the 25 characters of the menu item.
bool showsMainMenu(const Screen& s) {
  return s.text(21, 3, 27) == "Add New Names To Database" && s.text(4, 20, 59) == "ENVELOPE PRINTING ON THE DESKJET PRINTER";
}

TEST(Program, FirstRunCreatesEmptyFilesAndShowsDefaults) {
  test::Session session;
  // The lambda runs later, inside session.run(), so what it captures by reference must live until
  // then.
  session.keys.check([&](const Screen& s) {
    for (const char* name : {"RETADDR.FIL", "RETADDR.LST", "MARKAT.CFG", "ADDRESS.LST"}) {
      EXPECT_TRUE(session.dir.exists(name)) << name;
      EXPECT_EQ(session.dir.read(name), "") << name;
    }
    EXPECT_TRUE(showsMainMenu(s));
    EXPECT_EQ(s.text(25, 2, 12), "ADDRESS.LST");
    EXPECT_EQ(s.text(25, 17, 21), "LPT1:");
    EXPECT_TRUE(showsWelcomeLogo(s));
    EXPECT_EQ(s.text(19, 15, 67), "PRESS HIGHLIGHTED LETTER OF MENU ITEM BELOW TO SELECT");
    EXPECT_EQ(s.cell(19, 15).foreground, 11);
    // The letter that selects an item is bright (15) and the rest of its text is normal (7), both
    // on background 1.
    EXPECT_EQ(s.cell(21, 3), (platform::Cell{'A', 15, 1, false}));
    EXPECT_EQ(s.cell(21, 4), (platform::Cell{'d', 7, 1, false}));
    EXPECT_EQ(s.cell(22, 43), (platform::Cell{'N', 15, 1, false}));
    EXPECT_EQ(s.text(20, 1, 2), toCp437("╔═"));
    EXPECT_EQ(s.text(24, 79, 80), toCp437("═╝"));
  });
  session.keys.key('X');
  ProgramResult result = session.run();
  EXPECT_EQ(result.exitStatus, 0);
  // The file was empty at the menu and gets its eight lines, each ended by CR LF, at exit.
  EXPECT_EQ(session.dir.read("MARKAT.CFG"), "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n");
}

TEST(Program, SecondRunLeavesDataFilesUntouchedAtStartUp) {
  test::Session session;
  // Five lines only, with the list name in lower case: start-up must neither complete the file nor
  // change the name's case on disk. Exit does both, which the last checks show.
  const std::string cfg = "friends.lst\r\nN\r\nLPT2:\r\nT\r\nS\r\n";
  const std::string list = test::listBytes({{"A"}, {" "}});
  // The bytes after the last record must also survive start-up, so a file of uneven length is not
  // trimmed on loading.
  const std::string retaddr = test::listBytes({{"ME"}}) + "tail";
  session.dir.write("MARKAT.CFG", cfg);
  session.dir.write("FRIENDS.LST", list);
  session.dir.write("RETADDR.FIL", retaddr);
  session.keys.check([&](const Screen& s) {
    EXPECT_EQ(session.dir.read("MARKAT.CFG"), cfg);
    EXPECT_EQ(session.dir.read("FRIENDS.LST"), list);
    EXPECT_EQ(session.dir.read("RETADDR.FIL"), retaddr);
    // The lower-case name has to find FRIENDS.LST; on a case-sensitive file system a plain open
    // could create a second file beside it.
    EXPECT_FALSE(session.dir.exists("friends.lst"));
    EXPECT_EQ(s.text(25, 2, 12), "friends.lst");  // held as loaded
  });
  session.keys.key('x');
  auto& program = session.program();
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(program.state().database.fileName(), "FRIENDS.LST");
  EXPECT_EQ(session.dir.read("MARKAT.CFG"), "FRIENDS.LST\r\nN\r\nLPT2:\r\nT\r\nS\r\n4.0\r\n2.2\r\nY\r\n");
  // Leaving drops the blank second record, so the list shrinks from two records to one.
  EXPECT_EQ(session.dir.read("FRIENDS.LST"), test::listBytes({{"A"}}));
}

TEST(Program, ExitCompactsTheCurrentListAndRemovesTheTemporaryFile) {
  test::Session session;
  // Both a record holding a space and an empty one count as blank. Records 2 and 4 go, and THREE
  // moves up to second place with the order kept.
  session.dir.write("ADDRESS.LST", test::listBytes({{"ONE"}, {" "}, {"THREE"}, {""}}));
  session.keys.key('X');
  session.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::listBytes({{"ONE"}, {"THREE"}}));
  EXPECT_FALSE(session.dir.exists("ADD$$$$$.LST"));
}

TEST(Program, LogoOnlyOnTheFirstDrawingThenTheEnvelopePicture) {
  test::Session session;
  // The key '?' selects nothing but makes the menu draw again, so the two checks see the first and
  // the second drawing.
  session.keys.check([](const Screen& s) { EXPECT_TRUE(showsWelcomeLogo(s)); })
      .key('?')
      .check([](const Screen& s) {
        EXPECT_FALSE(showsWelcomeLogo(s));
        EXPECT_TRUE(showsMainMenu(s));
      })
      .key('X');
  session.run();
}

TEST(Program, EscThenALetterRedrawsWithoutActing) {
  test::Session session;
  // The letter after Esc is swallowed: the menu is back and no printer port has been opened by the
  // end of the run.
  session.keys.key(platform::Key::character(27)).key('Q').check([](const Screen& s) {
    EXPECT_TRUE(showsMainMenu(s));
  });
  session.keys.key('x');
  auto& program = session.program();
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_TRUE(session.printers.portsOpened.empty());
}

// Lower-case letters act like upper-case ones.
TEST(Program, MenuKeysOpenTheirScreensWhateverTheyArriveAs) {
  // row and col are where the title of the opened screen begins. The last column is col plus the
  // length minus 1, so the 17 characters of ENTER NEW RECORDS at 33 end at 49.
  struct Case {
    const char* name;
    platform::Key key;
    int row, col;
    const char* title;
  } cases[] = {
      {"a", platform::Key::character('a'), 8, 33, "ENTER NEW RECORDS"},
      {"e", platform::Key::character('e'), 8, 32, "SEARCH DATABASE"},
      {"d", platform::Key::character('d'), 8, 33, "SELECT DATABASE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case keeps files and screen state of one menu item out of the next.
    test::Session session;
    session.keys.key(c.key).check([&](const Screen& s) {
      EXPECT_EQ(s.text(c.row, c.col, c.col + static_cast<int>(std::string(c.title).size()) - 1), c.title);
    });
    // Esc is held while a field waits, so Enter ends the wait; on the main menu it is ignored.
    session.keys.key(platform::Key::character(27)).key('\r').check([](const Screen& s) {
      EXPECT_TRUE(showsMainMenu(s));
    });
    session.keys.key('X');
    EXPECT_EQ(session.run().exitStatus, 0);
  }
}

// A key without a character selects nothing: not the item its scan code once spelled
// (Down 'P', Delete 'S', Right 'M', F7 to F10 'A' to 'D'), nor any other.
TEST(Program, KeysWithoutACharacterLeaveTheMainMenuAsItIs) {
  using platform::Key;
  namespace Scan = platform::Scan;
  test::Session session;
  session.keys.key('?');  // past the logo, so that every later drawing is the same
  // Each of the twelve scan codes is followed by Alt+X, so a wrong reaction to either kind of key
  // shows in the final menu check or in the opened ports.
  for (std::uint8_t scan : {Scan::Down, Scan::Del, Scan::Right, Scan::F7, Scan::F8, Scan::F9, Scan::F10,
                            Scan::Ins, Scan::Home, Scan::End, Scan::Up, Scan::Left}) {
    session.keys.extended(scan);
    // Scan code 45 is the X key. Taken for the letter, it would end the program before the check
    // is reached.
    Key altX = Key::extended(45);
    altX.alt = true;
    session.keys.key(altX);
  }
  session.keys.check([](const Screen& s) {
    EXPECT_TRUE(showsMainMenu(s));
    EXPECT_FALSE(showsWelcomeLogo(s));
  });
  session.keys.key('X');
  EXPECT_EQ(session.run().exitStatus, 0);
  EXPECT_TRUE(session.printers.portsOpened.empty());
}

TEST(Program, CommandTailSetsThePc8SymbolSetOnlyForTheWordAlone) {
  struct Case {
    const char* tail;
    // Blanks before the word and its case do not matter, but anything after it does, even one
    // blank: "  MrkPc8" is accepted and "MRKPC8 " is not.
    bool pc8;
  } cases[] = {{"MRKPC8", true}, {"mrkpc8", true}, {"  MrkPc8", true}, {"MRKPC8 ", false},
               {"MRKPC8 OTHER", false}, {"", false}, {"MRKPC", false}};
  for (const Case& c : cases) EXPECT_EQ(isPc8CommandTail(c.tail), c.pc8) << "'" << c.tail << "'";
}

TEST(Program, ReturnAddressChoicesAreTheFirstSixRecords) {
  test::Session session;
  std::string nine;
  // Nine records are three more than the list holds, so the test sees both that loading stops at
  // six and that it keeps the first ones.
  for (int i = 1; i <= 9; ++i) nine += test::listBytes({{"SENDER " + std::to_string(i)}});
  session.dir.write("RETADDR.LST", nine);
  session.keys.key('X');
  auto& program = session.program();
  program.run();
  const auto& list = program.state().returnAddressList;
  EXPECT_EQ(list.count, 6);
  // Slots are numbered from 1, so slot 6 holds the sixth record. fitLine brings the expected text
  // to the form of a stored line.
  EXPECT_EQ(list.slots[6].line(1), db::fitLine("SENDER 6"));
}

// name becomes the test's name and so may hold only letters, digits and underscores; firstLine is
// the list name put into MARKAT.CFG.
struct UnusableListNameCase {
  const char* name;
  std::string firstLine;
};

class UnusableListName : public ::testing::TestWithParam<UnusableListNameCase> {};

// A list name from the settings file that is no plain file name here is never used as a
// path: ADDRESS.LST takes its place and the first main screen says so.
TEST_P(UnusableListName, IsReplacedByTheDefaultListAndReported) {
  test::Session session;
  // The second line is valid and must be kept: only the list name falls back to its default, and
  // the N is still there after exit.
  session.dir.write("MARKAT.CFG", GetParam().firstLine + "\r\nN\r\n");
  session.keys.check([](const Screen& s) {
    const std::string message = "MARKAT.CFG names no usable list; ADDRESS.LST is used.";
    EXPECT_EQ(s.text(17, 1, static_cast<int>(message.size())), message);
    EXPECT_EQ(s.cell(17, 1).foreground, 14);
    EXPECT_EQ(s.cell(17, 1).background, 0);
    EXPECT_EQ(s.text(25, 2, 12), "ADDRESS.LST");
    EXPECT_TRUE(showsWelcomeLogo(s));
  });
  // The message belongs to the first drawing; after one more key row 17 no longer shows it.
  session.keys.key('?').check([](const Screen& s) { EXPECT_EQ(s.text(17).find("MARKAT.CFG"), std::string::npos); });
  session.keys.key('X');
  ProgramResult result = session.run();
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(session.dir.read("MARKAT.CFG"), "ADDRESS.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n");
  EXPECT_TRUE(session.dir.exists("ADDRESS.LST"));
  // The exact listing proves that no file under the refused name appeared in the data directory
  // and that no temporary list stayed behind.
  EXPECT_EQ(directoryEntries(session.dir.path()),
            (std::vector<std::string>{"ADDRESS.LST", "MARKAT.CFG", "RETADDR.FIL", "RETADDR.LST"}));
}

// A linear congruential generator with a fixed seed, so each run tests the same bytes. Unsigned
// arithmetic wraps by definition, and the shift takes higher bits because the low ones of such a
// generator repeat quickly.
std::string randomBytes(std::size_t n) {
  std::string bytes;
  unsigned state = 12345;
  while (bytes.size() < n) {
    state = state * 1103515245u + 12345u;
    char c = static_cast<char>(state >> 16);
    // A line end inside the name would cut it into several settings, and the case would no longer
    // test one long name.
    if (c != '\r' && c != '\n') bytes += c;
  }
  return bytes;
}

// Each name fails for its own reason: a path separator, the parent directory, no name at all, 13
// bytes where 8.3 allows 12, the program's own temporary file in either case and without its
// extension, control bytes, and sheer length.
INSTANTIATE_TEST_SUITE_P(
    Names, UnusableListName,
    ::testing::Values(UnusableListNameCase{"up_and_out", "../OUTSIDE.LST"},
                      UnusableListNameCase{"sub_directory", "data/A.LST"},
                      UnusableListNameCase{"parent", ".."},
                      UnusableListNameCase{"empty", ""},
                      UnusableListNameCase{"thirteen_bytes", "ABCDEFGHI.LST"},
                      UnusableListNameCase{"reserved", "ADD$$$$$.LST"},
                      UnusableListNameCase{"reserved_lower_case", "add$$$$$"},
                      UnusableListNameCase{"control_bytes", "A\x1b[2J.LST"},
                      UnusableListNameCase{"random_300_bytes", randomBytes(300)}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored name without ".LST" is the list of that name: no file of the bare name appears.
TEST(Program, AStoredNameWithoutItsExtensionOpensThatList) {
  test::Session session;
  // Filled with letters, the list has no blank record for the compaction at exit to drop, so its
  // bytes must come back unchanged.
  session.dir.write("ADDRESS.LST", std::string(150, 'A'));
  session.dir.write("MARKAT.CFG", "address\r\nN\r\n");
  session.keys.check([](const Screen& s) { EXPECT_EQ(s.text(17).find("MARKAT.CFG"), std::string::npos); });
  session.keys.key('X');
  auto& program = session.program();
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(program.state().database.fileName(), "ADDRESS.LST");
  EXPECT_FALSE(session.dir.exists("ADDRESS"));
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), std::string(150, 'A'));
}

TEST(Program, ControlBytesOfASettingShowAsStandInsOnTheStatusLine) {
  test::Session session;
  // The length is given because the text holds a NUL, at which a plain C string would end. The 18
  // bytes stop right after the colon, so the third setting is ended by the end of the file.
  session.dir.write("MARKAT.CFG", std::string("A.LST\r\nY\r\nL\x1b[2J\0\a:\r\n", 18));
  session.keys.check([](const Screen& s) {
    // Escape, NUL and BEL each become one question mark, so the setting still fills its eight
    // columns, 17 to 24, and the printable "[2J" between them stays.
    EXPECT_EQ(s.text(25, 17, 24), "L?[2J??:");
    for (int col = 1; col <= 80; ++col) EXPECT_GE(s.charAt(25, col), 0x20) << "column " << col;
  });
  session.keys.key('X');
  EXPECT_EQ(session.run().exitStatus, 0);
}

TEST(Program, UnchangedSettingsFileIsNotRewrittenAtExit) {
  test::Session session;
  // All eight lines are in the form the program writes at exit, so there is nothing to update.
  const std::string cfg = "ADDRESS.LST\r\nN\r\nLPT2:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n";
  session.dir.write("MARKAT.CFG", cfg);
  // Equal bytes could also come from a rewrite; a file replaced by a new one would normally show
  // another inode.
  const ino_t before = inodeOf(session.dir.file("MARKAT.CFG"));
  session.keys.key('X');
  EXPECT_EQ(session.run().exitStatus, 0);
  EXPECT_EQ(session.dir.read("MARKAT.CFG"), cfg);
  EXPECT_EQ(inodeOf(session.dir.file("MARKAT.CFG")), before);
}

TEST(Program, ScriptRunningOutIsATestFailureNotAHang) {
  test::Session session;
  // With no keys queued the first request for one throws, so a script that is too short ends the
  // test at once.
  EXPECT_THROW(session.run(), platform::ScriptExhausted);
}

}  // namespace
}  // namespace markat::app

/*
 * Covers choosing a database list, from the typed name to the opened file. The first tests call
 * the pieces directly: turning typed text into a file name or a refusal, and laying out the
 * directory listing. The rest drive whole sessions through a shared fixture that holds one session
 * and its program. There keys and checks are queued first and run() plays them, so a check can
 * look at the list file before the exit with X compacts it. Tables of cases feed the name, refusal
 * and listing-size tests.
 */
#include "screens/db/SelectDatabaseScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "model/lists/ListDirectory.h"
#include "model/lists/ListName.h"
#include "platform/Cp437.h"
#include "support/CaseLabel.h"
#include "support/PrintedBytes.h"
#include "support/ScreenChecks.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using Outcome = ListNameChoice::Outcome;
using platform::Screen;
using test::listBytes;

// ---- the typed name -------------------------------------------------------------------

struct NameCase {
  const char* typed;
  Outcome outcome;
  const char* name;  // the chosen file name, or the invalid character
};

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::KeepCurrent: return "KeepCurrent";
    case Outcome::Chosen: return "Chosen";
    case Outcome::InvalidCharacter: return "InvalidCharacter";
    case Outcome::Reserved: return "Reserved";
  }
  return "Outcome";
}

// gtest finds this by argument-dependent lookup and describes the parameter with it. The texts
// pass through test::visible because some hold bytes outside ASCII, such as \x82.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << "typed \"" << test::visible(c.typed) << "\", " << outcomeName(c.outcome) << " \"" << test::visible(c.name)
       << '"';
}

class ListNameFromTypedText : public ::testing::TestWithParam<NameCase> {};

TEST_P(ListNameFromTypedText, FollowsTheNamingRules) {
  const NameCase& c = GetParam();
  ListNameChoice choice = chooseListName(c.typed);
  EXPECT_EQ(choice.outcome, c.outcome);
  // InvalidCharacter yields one character, not a file name, so the case's name is compared with
  // choice.invalid; in the other outcomes it is the file name, empty for KeepCurrent and filled
  // even for Reserved.
  if (c.outcome == Outcome::InvalidCharacter)
    EXPECT_EQ(std::string(1, choice.invalid), c.name);
  else
    EXPECT_EQ(choice.name, c.name);
}

// The typed text is cut at its first dot or after eight characters, put in upper case and given
// .LST: customers2024 becomes CUSTOMER.LST, old.txt becomes OLD.LST. A dot in first place leaves
// no name and is itself the invalid character.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListNameFromTypedText,
    ::testing::Values(NameCase{"", Outcome::KeepCurrent, ""}, NameCase{"friends", Outcome::Chosen, "FRIENDS.LST"},
                      NameCase{"customers2024", Outcome::Chosen, "CUSTOMER.LST"},
                      NameCase{"old.txt", Outcome::Chosen, "OLD.LST"},
                      NameCase{"a[b", Outcome::Chosen, "A[B.LST"},
                      NameCase{"!#$%&'-@", Outcome::Chosen, "!#$%&'-@.LST"},
                      NameCase{"^_`~09z", Outcome::Chosen, "^_`~09Z.LST"},
                      // characters after the eighth are ignored, valid or not
                      NameCase{"abcdefgh]", Outcome::Chosen, "ABCDEFGH.LST"},
                      NameCase{"a]b", Outcome::InvalidCharacter, "]"},
                      NameCase{"my list", Outcome::InvalidCharacter, " "},
                      NameCase{"a/b", Outcome::InvalidCharacter, "/"},
                      NameCase{"a\\b", Outcome::InvalidCharacter, "\\"},
                      NameCase{"x*", Outcome::InvalidCharacter, "*"},
                      NameCase{"caf\x82", Outcome::InvalidCharacter, "\x82"},
                      NameCase{"b{", Outcome::InvalidCharacter, "{"},
                      NameCase{".lst", Outcome::InvalidCharacter, "."},
                      NameCase{"..", Outcome::InvalidCharacter, "."},
                      NameCase{"add$$$$$", Outcome::Reserved, "ADD$$$$$.LST"},
                      NameCase{"ADD$$$$$.txt", Outcome::Reserved, "ADD$$$$$.LST"}),
    [](const auto& info) { return test::spelled(info.param.typed); });

TEST(ListNameCharacters, AcceptsExactlyTheTableOfCodes) {
  std::string accepted;
  // c is an int so that the loop can pass 255 and end, and the cast covers the codes above 127.
  for (int c = 1; c < 256; ++c)
    if (isAcceptedListNameCharacter(static_cast<char>(c))) accepted += static_cast<char>(c);
  // Characters are collected in code order, so one comparison catches both an extra and a missing
  // one. Lower-case letters are absent because typed names are raised to upper case.
  EXPECT_EQ(accepted, "!#$%&'-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ[^_`~");
}

// ---- the directory listing ------------------------------------------------------------

TEST(ListDirectoryCells, NameExtensionAndDirectoryMarkInEighteenColumns) {
  struct Case {
    platform::DirectoryEntry entry;
    // Eight columns for the name, four for .LST, five for <DIR> or blanks and one blank between
    // cells make 18; a longer name is cut to eight.
    const char* cell;
  } cases[] = {
      {{"ADDRESS.LST", false}, "ADDRESS .LST      "},
      {{"A.LST", false}, "A       .LST      "},
      {{"OLDLISTS.LST", true}, "OLDLISTS.LST<DIR> "},
      {{"CUSTOMERS2024.LST", false}, "CUSTOMER.LST      "},
  };
  for (const Case& c : cases) EXPECT_EQ(directoryCell(c.entry), c.cell) << c.entry.name;
}

TEST(ListDirectoryRows, FourCellsToARowTheFourthShowingOnlyItsName) {
  std::vector<platform::DirectoryEntry> entries;
  for (const char* name : {"A.LST", "B.LST", "C.LST", "D.LST", "E.LST"}) entries.push_back({name, false});
  // D is the fourth cell, which stops after name and extension, so its directory mark does not
  // appear. A full row is 3 x 18 + 12 = 66 columns.
  entries[3].isDirectory = true;
  std::vector<std::string> rows = directoryRows(entries);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "A       .LST      B       .LST      C       .LST      D       .LST");
  EXPECT_EQ(rows[1], "E       .LST      ");
  EXPECT_TRUE(directoryRows({}).empty());
}

// A list is shown only when typing its name opens it: "orig" would open ORIG.LST, not
// orig.LST, and "CUSTOMERS" would open CUSTOMER.LST.
TEST(ListDirectoryRows, ShowOnlyTheListsTheirNameOpens) {
  struct Case {
    platform::DirectoryEntry entry;
    // A directory passes whatever its name: old lists.LST would fail as a file for its lower case
    // and its blank.
    bool shown;
  } cases[] = {
      {{"FRIENDS.LST", false}, true},        {{"A-1_#.LST", false}, true},
      {{"orig.LST", false}, false},          {{"CUSTOMERS.LST", false}, false},
      {{"ADD$$$$$.LST", false}, false},      {{"MY LIST.LST", false}, false},
      {{".LST", false}, false},              {{"old lists.LST", true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(opensByItsName(c.entry), c.shown) << c.entry.name;
}

TEST(ListDirectoryRows, ListTheListsInNameOrder) {
  test::TempDir dir;
  for (const char* name : {"ZULU.LST", "MIKE.LST", "ALPHA.LST", "X1.LST", "BRAVO.LST", "A.LST", "YANKEE.LST"})
    dir.write(name, "");
  // The files are written out of order, and the directory takes its place among them by name; as a
  // fourth cell it shows no <DIR>.
  std::filesystem::create_directory(dir.file("KILO.LST"));
  platform::PosixFileSystem files(dir.path());
  EXPECT_EQ(ListDirectory(files),
            (std::vector<std::string>{"A       .LST      ALPHA   .LST      BRAVO   .LST      KILO    .LST",
                                      "MIKE    .LST      X1      .LST      YANKEE  .LST      ZULU    .LST"}));
}

// ---- the screen in whole sessions -----------------------------------------------------

class SelectDatabase : public ::testing::Test {
 protected:
  // Must stay above program: members are initialised in the order of declaration, and program is
  // taken from session.
  test::Session session;
  // Taken before a test body writes its files, which works because start-up reads them in run().
  app::Program& program = session.program();
  app::RunState& state() { return program.state(); }
  void run() {
    auto result = program.run();
    EXPECT_EQ(result.exitStatus, 0) << result.message;
  }
  // test::screenText gives text that can be compared with UTF-8 literals, such as the shade
  // characters of the input field; s.text() returns the screen's own bytes.
  std::string row(const Screen& s, int r, int from = 1, int to = 80) { return test::screenText(s, r, from, to); }
};

TEST_F(SelectDatabase, EnterAloneKeepsTheListWithItsDeletedRecords) {
  const std::string list = listBytes({{"ONE"}, {" "}, {"THREE"}});
  session.dir.write("ADDRESS.LST", list);
  session.keys.key('D').key('\r').check([&](const Screen& s) {
    // The blank record still counts, so ENTER alone has not compacted the list. This has to be
    // looked at before X, which drops deleted records on the way out.
    EXPECT_EQ(state().database.recordCount(), 3);
    EXPECT_EQ(state().settings.databaseName, "ADDRESS.LST");
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), list);
    EXPECT_EQ(s.scrollTop(), 1);
    EXPECT_EQ(s.scrollBottom(), 24);
  });
  session.keys.key('X');
  run();
}

TEST_F(SelectDatabase, ScreenShowsTheCurrentListAndThePrompt) {
  session.dir.write(app::ConfigFile, "friends.lst\r\nY\r\nLPT1:\r\nC\r\nR\r\n");
  session.dir.write("FRIENDS.LST", "");
  session.keys.key('D').check([&](const Screen& s) {
    EXPECT_EQ(row(s, 8, 33, 47), "SELECT DATABASE");
    EXPECT_EQ(s.cell(8, 33).foreground, 11);
    EXPECT_EQ(row(s, 10, 22, 59), "Database currently in use: FRIENDS.LST");
    EXPECT_EQ(s.cell(10, 22).foreground, 7);
    // The label takes 27 columns from column 22, so the name starts at 49 in its own colour;
    // likewise the prompt's 23 from column 21 put the field at 44.
    EXPECT_EQ(s.cell(10, 49).foreground, 14);
    EXPECT_EQ(row(s, 11, 7, 72), std::string(66, '='));
    EXPECT_EQ(row(s, 13, 7, 40), "Other databases available [*.LST]:");
    EXPECT_EQ(row(s, 23, 21, 55), "Type your choice here: ▓▓▓▓▓▓▓▓.LST");
    EXPECT_EQ(s.cell(23, 21).foreground, 15);
    EXPECT_EQ(s.cell(23, 44).foreground, 14);
    EXPECT_EQ(s.cursorRow(), 23);
    EXPECT_EQ(s.cursorCol(), 44);
    EXPECT_TRUE(s.cursorVisible());
  });
  session.keys.key('\r').key('X');
  run();
}

TEST_F(SelectDatabase, NewNameCreatesAnEmptyListThatBecomesCurrent) {
  session.dir.write("ADDRESS.LST", listBytes({{"ONE"}}));
  session.keys.key('D').line("friends").check([&](const Screen& s) {
    EXPECT_EQ(session.dir.read("FRIENDS.LST"), "");
    EXPECT_EQ(state().database.fileName(), "FRIENDS.LST");
    EXPECT_EQ(state().database.recordCount(), 0);
    // The table counts from 1, and its first slot must be blank rather than still hold ONE from
    // the list before.
    EXPECT_EQ(state().database.table()[1], AddressRecord{});
    EXPECT_EQ(row(s, 25, 2, 12), "FRIENDS.LST");
  });
  session.keys.key('D').check([&](const Screen& s) { EXPECT_EQ(row(s, 10, 49, 59), "FRIENDS.LST"); });
  session.keys.key('\r').key('X');
  run();
  // FRIENDS.LST and CR LF make 13 bytes, the first line of the configuration saved at exit.
  EXPECT_EQ(session.dir.read(app::ConfigFile).substr(0, 13), "FRIENDS.LST\r\n");
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), listBytes({{"ONE"}}));
}

struct ChosenCase {
  const char* typed;
  const char* file;
};

void PrintTo(const ChosenCase& c, std::ostream* out) { *out << "typed \"" << c.typed << "\", opens " << c.file; }

// SelectDatabase already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SelectDatabaseChoice : public SelectDatabase, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(SelectDatabaseChoice, OpensTheExistingListOfTheChosenName) {
  const std::string list = listBytes({{"FIRST"}, {"SECOND"}});
  session.dir.write(GetParam().file, list);
  session.keys.key('D').line(GetParam().typed).check([&](const Screen&) {
    EXPECT_EQ(state().settings.databaseName, GetParam().file);
    EXPECT_EQ(state().database.fileName(), GetParam().file);
    EXPECT_EQ(state().database.recordCount(), 2);
    EXPECT_EQ(state().database.table()[2].line(1), fitLine("SECOND"));
  });
  session.keys.key('X');
  run();
}

INSTANTIATE_TEST_SUITE_P(Names, SelectDatabaseChoice,
                         ::testing::Values(ChosenCase{"customers2024", "CUSTOMER.LST"},
                                           ChosenCase{"old.txt", "OLD.LST"}, ChosenCase{"a[b", "A[B.LST"},
                                           ChosenCase{"retaddr", "RETADDR.LST"}),
                         [](const auto& info) { return test::spelled(info.param.typed); });

TEST_F(SelectDatabase, TheCurrentListsOwnNamePurgesItsDeletedRecordsAtOnce) {
  // Both a blank and an empty first line give a deleted record here. KEEP ONE and KEEP TWO move
  // from 2 and 4 to 1 and 2, and slot 3 is cleared of what it held.
  session.dir.write("ADDRESS.LST", listBytes({{" "}, {"KEEP ONE"}, {""}, {"KEEP TWO"}}));
  session.keys.key('D').line("address").check([&](const Screen&) {
    EXPECT_EQ(state().database.recordCount(), 2);
    EXPECT_EQ(state().database.table()[1].line(1), fitLine("KEEP ONE"));
    EXPECT_EQ(state().database.table()[2].line(1), fitLine("KEEP TWO"));
    EXPECT_EQ(state().database.table()[3], AddressRecord{});
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), listBytes({{"KEEP ONE"}, {"KEEP TWO"}}));
    EXPECT_FALSE(session.dir.exists("ADD$$$$$.LST"));
  });
  session.keys.key('X');
  run();
}

TEST_F(SelectDatabase, TheListLeftBehindKeepsItsDeletedRecords) {
  const std::string list = listBytes({{"ONE"}, {" "}});
  session.dir.write("ADDRESS.LST", list);
  // Looked at while the program still runs: moving to another list does not compact the one it
  // leaves, unlike choosing the current list by name.
  session.keys.key('D').line("other").check([&](const Screen&) { EXPECT_EQ(session.dir.read("ADDRESS.LST"), list); });
  session.keys.key('X');
  run();
}

struct RefusalCase {
  const char* typed;
  const char* message;  // row 21 from column 10
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << "typed \"" << c.typed << "\", message \"" << c.message << '"'; }

class SelectDatabaseRefusal : public SelectDatabase, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SelectDatabaseRefusal, ShowsTheMessageWithABellAndChangesNothing) {
  // The blank record would disappear if a refused name still led to compaction; the count of 2
  // below rules that out.
  session.dir.write("ADDRESS.LST", listBytes({{"ONE"}, {" "}}));
  session.dir.write("ADD$$$$$.LST", listBytes({{"LEFT OVER"}}));
  ::mkdir(session.dir.file("FOLDER.LST").c_str(), 0755);
  const std::string message = GetParam().message;
  int bells = 0;
  // Bells rung before the name is typed are set aside here; the variable is filled during run()
  // and read by the next check.
  session.keys.key('D').check([&](const Screen& s) { bells = s.bellCount(); });
  session.keys.line(GetParam().typed).check([&](const Screen& s) {
    EXPECT_EQ(s.bellCount(), bells + 1);
    EXPECT_EQ(row(s, 21, 10, 9 + static_cast<int>(message.size())), message);
    EXPECT_EQ(s.cell(21, 10).foreground, 15);
    EXPECT_FALSE(s.cursorVisible());
    // Listing, instructions and prompt are cleared; row 21 is left out because it holds the
    // message.
    for (int r : {14, 15, 16, 17, 18, 19, 20, 22, 23}) EXPECT_EQ(row(s, r), std::string(80, ' ')) << "row " << r;
  });
  // Any key starts the screen again.
  session.keys.key('q').check([&](const Screen& s) {
    EXPECT_EQ(row(s, 8, 33, 47), "SELECT DATABASE");
    EXPECT_EQ(s.cursorRow(), 23);
    EXPECT_EQ(s.cursorCol(), 44);
  });
  session.keys.key('\r').check([&](const Screen&) {
    EXPECT_EQ(state().settings.databaseName, "ADDRESS.LST");
    EXPECT_EQ(state().database.fileName(), "ADDRESS.LST");
    EXPECT_EQ(state().database.recordCount(), 2);
    EXPECT_EQ(session.dir.read("ADD$$$$$.LST"), listBytes({{"LEFT OVER"}}));
  });
  session.keys.key('X');
  run();
}

// The message repeats the typed text in upper case, and the first offending character counts:
// ../etc is refused for its dot before the slash is reached.
INSTANTIATE_TEST_SUITE_P(
    Texts, SelectDatabaseRefusal,
    ::testing::Values(RefusalCase{"a]b", "A]B contains an invalid character (]).  Press any key . . ."},
                      RefusalCase{"my list", "MY LIST contains an invalid character ( ).  Press any key . . ."},
                      RefusalCase{".lst", ".LST contains an invalid character (.).  Press any key . . ."},
                      RefusalCase{"../etc", "../ETC contains an invalid character (.).  Press any key . . ."},
                      RefusalCase{"add$$$$$", "ADD$$$$$.LST is reserved for MARKAT's work file.  Press any key . . ."},
                      RefusalCase{"folder", "FOLDER.LST is a directory, not a database.  Press any key . . ."}),
    [](const auto& info) { return test::spelled(info.param.typed); });

// Lists are named in upper case; a lower-case "*.lst" file is neither listed nor opened.
TEST_F(SelectDatabase, LowerCaseListFilesAreNotListedOrOpened) {
  // Relies on a file system that tells upper from lower case: hidden.lst and the HIDDEN.LST
  // created by typing the name are two files.
  session.dir.write("hidden.lst", listBytes({{"LOWER"}}));
  session.keys.key('D').check([&](const Screen& s) {
    for (int r = 14; r <= 20; ++r) EXPECT_EQ(row(s, r).find("hidden"), std::string::npos) << "row " << r;
  });
  session.keys.line("hidden").check([&](const Screen&) {
    EXPECT_EQ(state().database.recordCount(), 0);
    EXPECT_EQ(session.dir.read("HIDDEN.LST"), "");
    EXPECT_EQ(session.dir.read("hidden.lst"), listBytes({{"LOWER"}}));
  });
  session.keys.key('X');
  run();
}

struct DirectoryCase {
  int listFiles;      // in the directory, the two that start-up creates included
  // listFiles / 4 rounded up: 30 files need 8 rows.
  std::size_t rows;   // rows of four cells
  // Screen rows 14 to 22 take 9 list rows, so longer listings scroll by the excess: 11 rows scroll
  // by 2 and start at row 3, 30 rows start at row 22.
  int firstShownRow;  // the list row shown on screen row 14
  // At most 7, as the instructions end up on screen rows 21 and 22. With 11 rows, rows 3 to 9 stay
  // readable and 10 and 11 are covered.
  int readableRows;   // list rows readable on screen rows 14 to 20
};

void PrintTo(const DirectoryCase& c, std::ostream* out) {
  *out << c.listFiles << " list files, " << c.rows << " rows, row " << c.firstShownRow << " shown first, "
       << c.readableRows << " readable";
}

class SelectDatabaseDirectory : public SelectDatabase, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(SelectDatabaseDirectory, ListRowsScrollInTheirWindowUnderTheInstructions) {
  // Starts at 3 because start-up adds two lists of its own.
  for (int i = 3; i <= GetParam().listFiles; ++i) session.dir.write("L" + std::to_string(i) + ".LST", "");
  session.keys.key('D').check([&](const Screen& s) {
    std::vector<std::string> rows = ListDirectory(session.files);
    ASSERT_EQ(rows.size(), GetParam().rows);
    for (int i = 0; i < GetParam().readableRows; ++i) {
      const std::string& expected = rows[GetParam().firstShownRow - 1 + i];
      EXPECT_EQ(s.text(14 + i, 7, 6 + static_cast<int>(expected.size())), expected) << "screen row " << 14 + i;
      EXPECT_EQ(s.cell(14 + i, 7).foreground, 15);
    }
    EXPECT_EQ(row(s, 21), "      To select another database or create a new one, type the filename" + std::string(9, ' '));
    EXPECT_EQ(row(s, 22), "        only, no extension. To stay in current database, press ENTER." + std::string(11, ' '));
    EXPECT_EQ(s.cell(21, 7).foreground, 7);
  });
  session.keys.key('\r').key('X');
  run();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SelectDatabaseDirectory,
                         ::testing::Values(DirectoryCase{2, 1, 1, 1}, DirectoryCase{28, 7, 1, 7},
                                           DirectoryCase{30, 8, 1, 7}, DirectoryCase{36, 9, 1, 7},
                                           DirectoryCase{44, 11, 3, 7}, DirectoryCase{120, 30, 22, 7}),
                         [](const auto& info) { return std::to_string(info.param.listFiles) + "ListFiles"; });

}  // namespace
}  // namespace markat::db

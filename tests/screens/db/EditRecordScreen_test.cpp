/*
 * Plays scripted keystrokes through the whole program and checks the record editor by its screen,
 * its in-memory table and the bytes of ADDRESS.LST. Calls on session.keys queue keys and checks.
 * Nothing happens until run() plays the queue, so each check sees the program at that point
 * between two keys. Edits gather in a working copy while the editing passes last, and reach the
 * table and the file when the passes end. The script must also lead back to the main menu and out
 * of it, since the final file is read after run() returns.
 */
#include "screens/db/EditRecordScreen.h"

#include <gtest/gtest.h>

#include "frame/Colours.h"
#include "support/ScreenSessionHelpers.h"
#include "frame/ShadedField.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Screen;
namespace Colour = app::Colour;

// BRAVO, the record under edit, stands between two others, so a write at a wrong offset or a wrong
// compaction would show in a neighbour's bytes.
const std::string kList = test::listBytes({{"ALPHA", "A ST", "A TOWN"}, {"BRAVO", "B ST", "B TOWN"}, {"CHARLIE", "C ST"}});
// Records are numbered from 1, in the file and in the table: recordIn(list, 2) and table()[2] are
// both BRAVO.
const std::string kAlpha = test::recordIn(kList, 1), kBravo = test::recordIn(kList, 2),
                  kCharlie = test::recordIn(kList, 3);

// Main menu E, a search that finds only BRAVO (record 2), and E in its record view.
void openBravo(test::Session& session) {
  // Several tests take session.program() before this write, which is early enough: the list is not
  // needed until the queued keys are played.
  session.dir.write("ADDRESS.LST", kList);
  session.keys.key('E').line("bravo").key('E');
}

// Screen rows and columns count from 1, and text(row, first, last) includes both ends.
// runHasColour takes a start and a length instead: 8, 33, 12 covers columns 33 to 44.
TEST(EditRecordScreen, ShowsTheRecordAndTheEditCommands) {
  test::Session session;
  openBravo(session);
  session.keys.check([](const Screen& s) {
    EXPECT_EQ(s.text(8, 33, 44), "EDIT RECORDS");
    EXPECT_TRUE(test::runHasColour(s, 8, 33, 12, Colour::Title));
    EXPECT_EQ(s.text(10, 23, 49), "  This record is currently:");
    EXPECT_EQ(s.text(12, 23, 61), "Line 1:  " + fitLine("BRAVO"));
    EXPECT_EQ(s.text(16, 23, 61), "Line 5:  " + fitLine(""));
    EXPECT_TRUE(test::runHasColour(s, 13, 23, 9, Colour::Normal));
    EXPECT_TRUE(test::runHasColour(s, 13, 32, 30, Colour::Bright));
    EXPECT_EQ(s.text(18, 16, 66), " Edit which line number? (1,2,3,4,5, EXit, Delete) ");
    // The prompt starts at column 16 with 26 title-coloured characters, up to the bracket; the
    // nine of "1,2,3,4,5" follow from column 42. Only the key letters of the two words are bright,
    // hence the X of EXit and not its E.
    EXPECT_TRUE(test::runHasColour(s, 18, 16, 26, Colour::Title));
    EXPECT_TRUE(test::runHasColour(s, 18, 42, 9, Colour::Bright));
    EXPECT_TRUE(test::sameColour(s.cell(18, 54), Colour::Bright));  // X
    EXPECT_TRUE(test::sameColour(s.cell(18, 59), Colour::Bright));  // D
    EXPECT_TRUE(test::runHasColour(s, 18, 60, 7, Colour::Title));
    EXPECT_EQ(s.cursorRow(), 22);
    EXPECT_EQ(s.cursorCol(), 24);
  });
  // The prompt fills columns 24 to 35, so the 30 shaded cells of the empty field begin at 36,
  // where the cursor waits.
  session.keys.key('4').check([](const Screen& s) {
    EXPECT_EQ(s.text(22, 24, 65), "New Line 4: " + std::string(30, DarkShade));
    EXPECT_TRUE(test::runHasColour(s, 22, 24, 42, Colour::Bright));
    EXPECT_EQ(s.cursorCol(), 36);
  });
  // Enter puts the text on the line's own row (11 + 4 = 15) and clears the prompt row for the next
  // pass.
  session.keys.line("ANYTOWN").check([](const Screen& s) {
    EXPECT_EQ(s.text(15, 23, 61), "Line 4:  " + fitLine("ANYTOWN"));
    EXPECT_EQ(s.text(22), std::string(80, ' '));
  });
  // q is not among the offered commands, yet it ends the editing as X does and brings up the
  // closing menu.
  session.keys.key('q').check([](const Screen& s) {
    EXPECT_EQ(s.text(18), std::string(24, ' ') + " Print this Record" + std::string(38, ' '));
    EXPECT_TRUE(test::sameColour(s.cell(18, 26), Colour::Bright));
    EXPECT_TRUE(test::runHasColour(s, 18, 27, 16, Colour::Title));
    EXPECT_EQ(s.text(19, 25, 46), " EXit to Previous Menu");
    EXPECT_TRUE(test::runHasColour(s, 19, 25, 2, Colour::Title));
    EXPECT_TRUE(test::sameColour(s.cell(19, 27), Colour::Bright));
  });
  // The first X leaves the closing menu for the main menu, the second ends the program.
  session.keys.key('X').key('X');
  session.run();
  EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 2),
            test::recordBytes(makeRecord({"BRAVO", "B ST", "B TOWN", "ANYTOWN"})));
}

// In the indented case the leading blanks are dropped before the record is stored, so the bytes
// equal the old ones. A deleted record is first written as blanks in its place and is taken out of
// the list by the time the program ends.
TEST(EditRecordScreen, WritesTheRecordOnceThePassesEnd) {
  const std::string blank(RecordSize, ' ');
  const std::string newStreet = test::recordBytes(makeRecord({"BRAVO", "NEW STREET", "B TOWN"}));
  struct Case {
    const char* name;
    std::vector<const char*> lines;  // typed lines, each ended with Enter
    std::string passKeys;            // keys before and after the lines
    std::string written;             // record 2 once the passes end
    bool printOffered;
    char closingKey;
    std::string afterExit;           // the list once compacted
  } cases[] = {
      {"replace line 2", {"NEW STREET"}, "2X", newStreet, true, 'X', kAlpha + newStreet + kCharlie},
      {"exit at once", {}, "X", kBravo, true, 'X', kList},
      {"delete, then P", {}, "DY", blank, false, 'P', kAlpha + kCharlie},
      {"indented line 1", {"   BRAVO"}, "1X", kBravo, true, 'X', kList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Session session;
    auto& program = session.program();
    openBravo(session);
    // The first of passKeys goes before the typed lines and the rest after them: "2X" with one
    // line becomes 2, NEW STREET, Enter, X. With "X" the rest is empty and nothing more is typed.
    session.keys.key(c.passKeys[0]);
    for (const char* text : c.lines) session.keys.line(text);
    session.keys.type(c.passKeys.substr(1));
    session.keys.check([&](const Screen& s) {
      const std::string list = session.dir.read("ADDRESS.LST");
      // The size is still three records even after a deletion, because the blanked record keeps
      // its place until the list is compacted. The check comes first, as recordIn below needs
      // record 2 to be there.
      ASSERT_EQ(list.size(), 3u * RecordSize);
      EXPECT_EQ(test::recordIn(list, 2), c.written);
      EXPECT_EQ(test::recordBytes(program.state().database.table()[2]), c.written);
      EXPECT_EQ(s.text(18, 26, 42), c.printOffered ? "Print this Record" : std::string(17, ' '));
      EXPECT_EQ(s.text(19, 25, 46), " EXit to Previous Menu");
    });
    session.keys.key(c.closingKey).check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
    session.keys.key('X');
    program.run();
    // This matters for the deletion case: P is no longer offered there, and pressing it must go
    // back to the menu without opening a printer.
    EXPECT_TRUE(session.printers.portsOpened.empty());
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), c.afterExit);
  }
}

// The refusal comes at X, when the record would be stored, not at the Enter that empties the line.
// It applies while other lines still hold text; a record with no text at all is the case of the
// next test.
TEST(EditRecordScreen, AnEmptyNameLineIsRefusedAndTheEditingGoesOn) {
  test::Session session;
  auto& program = session.program();
  openBravo(session);
  session.keys.key('1').line("").key('X').check([&](const Screen& s) {
    EXPECT_EQ(s.text(22, 20, 60), "THE NAME LINE (LINE 1) MUST NOT BE EMPTY.");
    EXPECT_TRUE(test::runHasColour(s, 22, 20, 41, Colour::Title));
    EXPECT_EQ(s.bellCount(), 1);
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), kList);
  });
  // A key, and the next editing pass.
  session.keys.key(' ').check([&](const Screen& s) {
    EXPECT_EQ(s.text(22), std::string(80, ' '));
    EXPECT_EQ(s.text(18, 16, 66), " Edit which line number? (1,2,3,4,5, EXit, Delete) ");
    EXPECT_EQ(s.text(12, 23, 61), "Line 1:  " + fitLine(""));
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), kList);
  });
  session.keys.key('1').line("BRAVO TWO").key('X').check([&](const Screen& s) {
    EXPECT_EQ(s.text(19, 25, 46), " EXit to Previous Menu");
    EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 2),
              test::recordBytes(makeRecord({"BRAVO TWO", "B ST", "B TOWN"})));
  });
  session.keys.key('X').key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), kAlpha + test::recordBytes(makeRecord({"BRAVO TWO", "B ST", "B TOWN"})) + kCharlie);
}

// SOLO has a single line, so emptying it leaves the whole record empty. That is neither refused
// nor treated as a deletion: no bell sounds, the closing menu appears, and the table, the current
// record and the file all keep SOLO.
TEST(EditRecordScreen, EmptyingEveryLineStoresNothing) {
  test::Session session;
  auto& program = session.program();
  session.dir.write("ADDRESS.LST", test::listBytes({{"ALPHA"}, {"SOLO"}}));
  session.keys.key('E').line("solo").key('E').key('1').line("").key('X').check([&](const Screen& s) {
    EXPECT_EQ(s.text(19, 25, 46), " EXit to Previous Menu");
    EXPECT_EQ(s.bellCount(), 0);
    EXPECT_EQ(program.state().database.table()[2], makeRecord({"SOLO"}));
    EXPECT_EQ(program.state().currentRecord, makeRecord({"SOLO"}));
  });
  session.keys.key('X').key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::listBytes({{"ALPHA"}, {"SOLO"}}));
}

TEST(EditRecordScreen, AReadOnlyListIsNotChanged) {
  test::Session session;
  auto& program = session.program();
  // With this one byte the file is no longer a whole number of records, and the run treats the
  // list as read-only. The last check expects the byte to be kept too.
  const std::string list = kList + "\x1a";  // the end-of-file byte of old editors
  session.dir.write("ADDRESS.LST", list);
  session.keys.key('E').line("bravo").key('E').check([](const Screen& s) {
    EXPECT_EQ(s.text(8, 33, 44), "EDIT RECORDS");
    const std::string message = "THIS DATABASE IS READ-ONLY IN THIS RUN: NO RECORD CAN BE CHANGED.";
    EXPECT_EQ(s.text(22, 8, 72), message);
    EXPECT_TRUE(test::runHasColour(s, 22, 8, 65, Colour::Title));
    EXPECT_EQ(s.text(24, 33, 49), "Press Any Key....");
    EXPECT_EQ(s.bellCount(), 1);
  });
  // Back to the search, which has nothing more to show.
  session.keys.key('D').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), list);
}

TEST(EditRecordScreen, DeleteShowsTheMessageOverBlankLines) {
  test::Session session;
  openBravo(session);
  session.keys.key('d').key('y').check([](const Screen& s) {
    EXPECT_EQ(s.text(12, 23, 31), "Line 1:  ");
    EXPECT_EQ(s.text(12, 32, 60), "THIS RECORD HAS BEEN DELETED.");
    EXPECT_TRUE(test::runHasColour(s, 12, 32, 29, Colour::Title));
    for (int row = 13; row <= 16; ++row)
      EXPECT_EQ(s.text(row, 23, 61), "Line " + std::to_string(row - 11) + ":  " + std::string(30, ' '));
  });
  session.keys.key('X').key('X');
  session.run();
}

// X and 1 are commands at the edit prompt, but at this question they count as a no, as Enter does.
TEST(EditRecordScreen, DeleteAsksFirstAndOnlyYDeletes) {
  const std::string blank(RecordSize, ' ');
  struct Case {
    const char* name;
    char answer;
    bool deleted;
  } cases[] = {{"Y", 'Y', true}, {"y", 'y', true}, {"N", 'N', false}, {"X", 'X', false}, {"Enter", '\r', false},
               {"digit 1", '1', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Session session;
    auto& program = session.program();
    openBravo(session);
    session.keys.key('D').check([&](const Screen& s) {
      EXPECT_EQ(s.text(18, 16, 41), " DELETE THIS RECORD? (Y/N)");
      // The edit prompt reached column 66 and the question ends at 41, so the rest of the row must
      // be blanked or the old prompt would show behind it.
      EXPECT_EQ(s.text(18, 42, 80), std::string(39, ' '));
      EXPECT_TRUE(test::runHasColour(s, 18, 16, 22, Colour::Title));
      EXPECT_TRUE(test::sameColour(s.cell(18, 38), Colour::Bright));
      EXPECT_TRUE(test::sameColour(s.cell(18, 39), Colour::Title));
      EXPECT_TRUE(test::sameColour(s.cell(18, 40), Colour::Bright));
      EXPECT_TRUE(test::sameColour(s.cell(18, 41), Colour::Title));
      EXPECT_EQ(session.dir.read("ADDRESS.LST"), kList);
    });
    session.keys.key(c.answer).check([&](const Screen& s) {
      EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 2), c.deleted ? blank : kBravo);
      if (c.deleted) {
        EXPECT_EQ(s.text(19, 25, 46), " EXit to Previous Menu");
      } else {
        EXPECT_EQ(s.text(18, 16, 66), " Edit which line number? (1,2,3,4,5, EXit, Delete) ");
        EXPECT_EQ(s.text(12, 23, 61), "Line 1:  " + fitLine("BRAVO"));
      }
    });
    // After a no the editing is still going on and needs one X more to reach the closing menu; a
    // deletion is already there.
    if (!c.deleted) session.keys.key('X');
    session.keys.key('X').key('X');
    program.run();
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), c.deleted ? kAlpha + kCharlie : kList);
  }
}

TEST(EditRecordScreen, EscAtTheDeleteQuestionKeepsTheRecord) {
  test::Session session;
  openBravo(session);
  // Esc is a hot key that acts once the waiting prompt gets its next key, which is dropped. The z
  // is that key; without it the Esc would still be pending at the check.
  session.keys.key('D').key(test::EscKey).key('z').check([&](const Screen& s) {
    EXPECT_TRUE(test::showsMainMenu(s));
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), kList);
  });
  session.keys.key('X');
  session.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), kList);
}

// The field holds 30 characters; a key past them sounds the bell and shows nowhere.
TEST(EditRecordScreen, TheNewLineFieldStopsAtItsWidth) {
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  test::Session session;
  auto& program = session.program();
  openBravo(session);
  // 35 characters are typed into 30 places, so the last five each ring the bell, and columns 66 to
  // 80 stay blank.
  session.keys.key('2').type(thirty + "45678").check([&](const Screen& s) {
    EXPECT_EQ(s.text(22, 36, 65), thirty);
    EXPECT_EQ(s.text(22, 66, 80), std::string(15, ' '));
    EXPECT_EQ(s.bellCount(), 5);
  });
  // Enter stores the field in the working copy; the three X then end the editing, leave the
  // closing menu and end the program.
  session.keys.key('\r').key('X').key('X').key('X');
  program.run();
  EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 2), test::recordBytes(makeRecord({"BRAVO", thirty, "B TOWN"})));
}

// Up in the empty field brings back the line as it stands, to be changed.
TEST(EditRecordScreen, UpInTheEmptyFieldBringsBackTheLine) {
  const platform::Key up = platform::Key::extended(platform::Scan::Up),
                      left = platform::Key::extended(platform::Scan::Left),
                      home = platform::Key::extended(platform::Scan::Home),
                      del = platform::Key::extended(platform::Scan::Del),
                      ctrlU = platform::Key::character(platform::CtrlU);
  // Up puts the cursor at the end of "B TOWN". Backspace there removes the N, and X makes "B
  // TOWX". Home and two Del remove "B ". Four Lefts stop before the T, so Ctrl-U erases the same
  // two characters. Once something is typed the field is not empty, and Up leaves "Z" alone.
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;  // typed in the field of line 3 ("B TOWN")
    std::string stored;
  } cases[] = {
      {"up alone keeps the line", {up}, "B TOWN"},
      {"backspace and type at the end", {up, platform::Key::character(8), platform::Key::character('X')}, "B TOWX"},
      {"home and delete", {up, home, del, del}, "TOWN"},
      {"ctrl u erases up to the cursor", {up, left, left, left, left, ctrlU}, "TOWN"},
      {"up after typing does nothing", {platform::Key::character('Z'), up}, "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Session session;
    auto& program = session.program();
    openBravo(session);
    session.keys.key('3');
    for (const platform::Key& key : c.keys) session.keys.key(key);
    session.keys.check([&](const Screen& s) {
      // The field starts at column 36, so the last column is 35 plus the length: "TOWN" is read
      // from 36 to 39.
      EXPECT_EQ(s.text(22, 36, 35 + static_cast<int>(c.stored.size())), c.stored);
    });
    session.keys.key('\r').key('X').key('X').key('X');
    program.run();
    EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 2),
              test::recordBytes(makeRecord({"BRAVO", "B ST", c.stored})));
  }
}

TEST(EditRecordScreen, HotKeyBeforeTheWriteLeavesTheRecordAsTheFileHoldsIt) {
  struct Case {
    const char* name;
    platform::Key hotKey;
    std::string leave;  // keys that lead back to the main menu afterwards
  } cases[] = {
      {"PgDn", test::PgDnKey, "\x1b"},
      {"Esc", test::EscKey, ""},
      {"F4", test::F4Key, "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Session session;
    auto& program = session.program();
    openBravo(session);
    // The hot key acts when the prompt receives the z, which is dropped.
    session.keys.key('2').line("UNSAVED STREET").key(c.hotKey).key('z');
    session.keys.check([&](const Screen&) {
      const app::RunState& state = program.state();
      EXPECT_EQ(test::recordBytes(state.database.table()[2]), kBravo);
      EXPECT_EQ(test::recordBytes(state.currentRecord), kBravo);
      EXPECT_EQ(session.dir.read("ADDRESS.LST"), kList);
    });
    // The keys in leave close what the hot key opened; Esc has already led to the main menu and
    // needs none. S then shows the current record on the screen, which must have the old street.
    session.keys.type(c.leave).key('S').check([](const Screen& s) {
      EXPECT_EQ(s.text(3, 40, 69), fitLine("B ST"));  // record 2, line 2
    });
    session.keys.key(test::EscKey).key('X');
    program.run();
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), kList);
  }
}

// The table holds records up to number MaxRecords, and the list has one more, 251. Its edit must
// go to the file at its own place.
TEST(EditRecordScreen, RecordBeyondTheTableIsEditedOnDiskOnly) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(MaxRecords + 1));
  auto& program = session.program();
  session.keys.key('E').line("name 251").key('E').key('2').line("NEW STREET").key('X');
  session.keys.check([&](const Screen&) {
    const auto& database = program.state().database;
    EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 251),
              test::recordBytes(makeRecord({"NAME 251", "NEW STREET", "TOWN 251"})));
    // The last table entry must still be record 250: an edit of 251 forced into the table would
    // overwrite it. The count goes on including the record that the table does not hold.
    EXPECT_EQ(database.table()[MaxRecords], test::numberedRecord(MaxRecords));
    EXPECT_EQ(database.recordCount(), MaxRecords + 1);
  });
  session.keys.key('X').key('X');
  program.run();
}

}  // namespace
}  // namespace markat::db

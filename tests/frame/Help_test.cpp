// F1 on every screen: the screen's help at once, in a typing field too, and the screen as
// it was once a key closes it, that key consumed.
#include "frame/Help.h"

#include <gtest/gtest.h>

#include <memory>

#include "frame/Colours.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"

namespace markat::app {
namespace {

using platform::Key;
using platform::Screen;

const Key kF1 = Key::extended(platform::Scan::F1);

// What a screen shows and where its cursor stands, to compare after the help.
struct Shown {
  std::string dump;
  int row = 0, col = 0;
  bool cursor = false;
  bool operator==(const Shown&) const = default;
};

Shown shownOn(const Screen& s) { return {s.dump(), s.cursorRow(), s.cursorCol(), s.cursorVisible()}; }

bool holds(const Screen& s, const std::string& text) { return s.dump().find(text) != std::string::npos; }

void expectHelpFrame(const Screen& s, const std::string& title) {
  EXPECT_EQ(s.text(6, 3, 6), "HELP");
  EXPECT_TRUE(test::runHasColour(s, 6, 3, 4, Colour::Title));
  EXPECT_EQ(s.text(6, 9, 8 + static_cast<int>(title.size())), title) << s.dump();
  EXPECT_EQ(s.text(24, 29, 51), "Press any key to return");
  EXPECT_TRUE(holds(s, "PgUp PgDn")) << s.dump();
  EXPECT_TRUE(holds(s, "Esc   back to the main menu")) << s.dump();
  EXPECT_TRUE(holds(s, "F4")) << s.dump();
  EXPECT_TRUE(holds(s, "F1    this help")) << s.dump();
  EXPECT_TRUE(holds(s, "markat import, export, envelopes, list, port, render")) << s.dump();
  EXPECT_FALSE(s.cursorVisible());
}

struct ScreenCase {
  const char* name;
  std::vector<Key> keys;  // from the main menu to the screen
  std::string title;
  std::string key, meaning;  // a key the page explains
};

std::vector<Key> keysOf(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
  return keys;
}

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class HelpOnEveryScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(HelpOnEveryScreen, ShowsTheScreensPageAndPutsTheScreenBack) {
  const ScreenCase& c = GetParam();
  test::Session session;
  session.dir.write("ADDRESS.LST", test::listBytes({{"JANE ROE", "12 ELM ST"}, {"JOHN DOE", "1 MAIN ST"}}));
  auto& program = session.program();
  auto before = std::make_shared<Shown>();
  for (const Key& key : c.keys) session.keys.key(key);
  session.keys.check([before](const Screen& s) { *before = shownOn(s); });
  session.keys.key(kF1).check([&](const Screen& s) {
    expectHelpFrame(s, c.title);
    const std::size_t at = s.dump().find(c.key + std::string(17 - 3 - c.key.size(), ' ') + c.meaning);
    EXPECT_NE(at, std::string::npos) << s.dump();
    EXPECT_EQ(program.state().database.recordCount(), 2);
  });
  // Esc closes the help and is not a hot key then.
  session.keys.key(test::EscKey).check([before](const Screen& s) { EXPECT_EQ(shownOn(s), *before) << s.dump(); });
  // Back to the main menu (Enter lets a hot key act in a typing field) and out.
  session.keys.key(test::EscKey).key('\r').key('X');
  program.run();
  EXPECT_TRUE(session.printers.jobs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HelpOnEveryScreen,
    testing::Values(
        ScreenCase{"MainMenu", {}, "MAIN MENU", "A", "Add New Names To Database"},
        ScreenCase{"AddRecords", keysOf("A"), "ENTER NEW RECORDS", "Enter", "ends a line"},
        ScreenCase{"Search", keysOf("P"), "SEARCH DATABASE", "Enter", "start the search"},
        ScreenCase{"RecordView", keysOf("Pjane\r"), "SEARCH DATABASE", "S", "skip it"},
        ScreenCase{"EditRecords", keysOf("Ejane\rE"), "EDIT RECORDS", "D", "delete the record"},
        ScreenCase{"DeleteQuestion", keysOf("Ejane\rED"), "EDIT RECORDS", "D", "delete the record"},
        ScreenCase{"QuickPrint", keysOf("Q"), "QUICK PRINT AN ENVELOPE", "Enter", "ends a line, or skips it"},
        ScreenCase{"PrintAll", keysOf("N"), "PRINT ALL RECORDS", "P", "print the listing"},
        ScreenCase{"MainMenuLabels", {}, "MAIN MENU", "F5", "Print Labels Of The List"},
        ScreenCase{"PrintLabels", {Key::extended(platform::Scan::F5)}, "PRINT LABELS", "S", "start at another label"},
        ScreenCase{"PrintFromRecord", keysOf("Pjane\rP"), "PRINT AN ENVELOPE", "Q", "at the loading"},
        ScreenCase{"Browse", keysOf("S"), "DISPLAY ALL RECORDS", "PgDn PgUp", "the next or the previous"},
        ScreenCase{"PrintByNumber", {Key::character('S'), test::F4Key}, "PRINT A RECORD BY NUMBER", "Enter alone",
                   "print nothing"},
        ScreenCase{"ChangeDatabase", keysOf("D"), "CHANGE DATABASE", "Enter", "open the list typed"},
        ScreenCase{"Configuration", keysOf("C"), "PROGRAM CONFIGURATION", "P", "Select Printer Port"},
        ScreenCase{"Font", keysOf("CF"), "SELECT FONT", "letter", "choose the font"},
        ScreenCase{"ReturnAddress", keysOf("CR"), "RETURN ADDRESS", "A", "the next return address"},
        ScreenCase{"PrinterPort", keysOf("CP"), "SELECT PRINTER PORT", "1 2 3", "use LPT1:, LPT2: or LPT3:"},
        ScreenCase{"PortDestination", keysOf("CP1"), "SELECT PRINTER PORT", "Enter", "after a destination"},
        ScreenCase{"Margins", keysOf("CM"), "ADDRESS MARGINS", "L", "change the left margin"},
        ScreenCase{"MarginField", keysOf("CML"), "ADDRESS MARGINS", "Enter", "ends a margin typed"}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// Half a line typed, F1 in the middle of it, and the typing goes on where it was.
TEST(Help, AHalfTypedFieldComesBackAndTheClosingKeyIsNotTyped) {
  test::Session session;
  auto& program = session.program();
  auto before = std::make_shared<Shown>();
  session.keys.key('A').type("JANE").check([before](const Screen& s) { *before = shownOn(s); });
  session.keys.key(kF1).check([](const Screen& s) { expectHelpFrame(s, "ENTER NEW RECORDS"); });
  session.keys.key('Z').check([before](const Screen& s) { EXPECT_EQ(shownOn(s), *before) << s.dump(); });
  session.keys.line(" ROE").line("").line("").line("").line("").key('Y').key('X').key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::recordBytes({"JANE ROE"}));
}

// A hot key closes the help and acts on nothing: the screen behind it goes on.
TEST(Help, AHotKeyThatClosesTheHelpIsConsumed) {
  for (const Key& closing : {test::PgDnKey, test::F4Key, kF1}) {
    SCOPED_TRACE(static_cast<int>(closing.scan));
    test::Session session;
    session.keys.key('C').key(kF1).key(closing).check([](const Screen& s) {
      EXPECT_EQ(s.text(9, 30, 50), "PROGRAM CONFIGURATION");
    });
    session.keys.key('X').key('X');
    session.run();
  }
}

TEST(Help, EveryPageFitsItsRows) {
  platform::Screen screen;
  HelpPage page{"T", std::string(200, 'p'), {}};
  for (int i = 0; i < MaxHelpKeys + 2; ++i) page.keys.push_back({"K" + std::to_string(i), "meaning"});
  drawHelp(screen, page, "import, export, envelopes, list, port, render, labels, barcode, and more");
  EXPECT_EQ(screen.text(10, 3, 4), "K0");
  EXPECT_EQ(screen.text(19, 3, 4), "K9");
  EXPECT_EQ(screen.text(20, 3, 11), "PgUp PgDn");  // the hot keys after the tenth key
  EXPECT_EQ(screen.text(9), std::string(80, ' '));  // the purpose on two rows at most
  EXPECT_EQ(screen.text(22, 17, 22), "markat");
  EXPECT_NE(screen.text(23).find("and more"), std::string::npos) << screen.dump();
}

}  // namespace
}  // namespace markat::app

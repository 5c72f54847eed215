/*
 * Drives the whole program with scripted keys to test the quick print of one envelope. A test
 * first writes settings and sender files, then queues keys and screen checks in the order they are
 * to happen; nothing runs until the program is started, usually through run(). A check queued
 * after a key sees the screen the program has reached at that point of the script. What was sent
 * is then compared in the captured printer jobs, along with which ports were opened and which jobs
 * were cut off.
 */
#include <gtest/gtest.h>

#include <string>

#include "program/Program.h"
#include "model/lists/AddressRecord.h"
#include "platform/Cp437.h"
#include "support/PrintedBytes.h"
#include "support/ScreenChecks.h"
#include "support/Session.h"

namespace markat::print {
namespace {

using platform::Key;
using platform::Screen;
using test::CRLF;
using test::ESC;
using test::visible;

// Bar code and return address off, everything else the defaults.
const char* kPlainSettings = "ADDRESS.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nN\r\n";
const char* kDefaultSettings = "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n";
// 30 dark shades mark the field being typed.
const char* kTypingField = "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓";

using test::expectCells;

// The grey envelope fills rows 6 to 17 across the screen, so its two edge columns stand for each
// row. The stamp covers columns 72 to 77, and the cells on either side must still be grey.
void expectEnvelopePicture(const Screen& s) {
  for (int row = 6; row <= 17; ++row) {
    EXPECT_EQ(s.cell(row, 1).background, 7) << "row " << row;
    EXPECT_EQ(s.cell(row, 80).background, 7) << "row " << row;
  }
  for (int row = 7; row <= 9; ++row) {
    expectCells(s, row, 72, "      ", 0, 1);  // the stamp
    EXPECT_EQ(s.cell(row, 71).background, 7);
    EXPECT_EQ(s.cell(row, 78).background, 7);
  }
}

class QuickPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.files.replaceFile("MARKAT.CFG", kPlainSettings);
    // The sender is on file even though the plain settings leave it off, so a test that turns the
    // return address on has one to print.
    db::AddressRecord sender = db::makeRecord({"JOHN DOE", "1 MAIN ST", "SPRINGFIELD IL 62701"});
    session.files.replaceFile("RETADDR.FIL", std::string(sender.bytes.data(), sender.bytes.size()));
  }
  // Q on the main menu (showing the logo), then the five lines.
  void typeAddress(std::initializer_list<const char*> lines) {
    // Only queues keys. The prompt takes five lines, so callers pass "" for those they leave
    // empty; with fewer, the keys meant for the attention prompt would be typed into the address.
    keys.key('Q');
    for (const char* line : lines) keys.line(line);
  }
  void run() {
    // X leaves the program from the main menu, so the script queued before must already have led
    // back there.
    keys.key('X');
    app::ProgramResult result = session.run();
    EXPECT_EQ(result.exitStatus, 0) << result.message;
    EXPECT_EQ(session.printers.openPorts, 0);
  }

  test::Session session;
  // Declared after session because members are initialised in order of declaration and this one
  // refers into it.
  platform::ScriptedConsole& keys = session.keys;
};

TEST_F(QuickPrintTest, ShowsThePictureFieldsAndHelpWhileTheAddressIsTyped) {
  // Takes the place of the plain settings from SetUp; the sender lines checked on rows 6 and 8
  // need the return address switched on.
  session.files.replaceFile("MARKAT.CFG", kDefaultSettings);
  keys.key('Q').check([](const Screen& s) {
    expectCells(s, 5, 1, std::string(80, ' '), 7, 0);
    expectEnvelopePicture(s);
    expectCells(s, 6, 1, " JOHN DOE                      ", 0, 7);
    expectCells(s, 8, 1, " SPRINGFIELD IL 62701          ", 0, 7);
    expectCells(s, 12, 40, kTypingField, 0, 7);
    for (int row = 13; row <= 16; ++row) expectCells(s, row, 40, std::string(30, '_'), 0, 7);
    expectCells(s, 19, 1, std::string(80, ' '), 7, 0);
    expectCells(s, 21, 28, "QUICK PRINT AN ENVELOPE", 11, 0);
    // The 54 dashes are as long as the help text beneath them, and both begin in column 13.
    expectCells(s, 22, 13, std::string(54, '-'), 7, 0);
    expectCells(s, 23, 13, "Press ENTER at the end of each line or to skip a line.", 11, 0);
    expectCells(s, 25, 2, "ADDRESS.LST", 15, 4);
    EXPECT_EQ(s.cursorRow(), 12);
    EXPECT_EQ(s.cursorCol(), 40);
  });
  keys.line("JANE ROE").check([](const Screen& s) {
    expectCells(s, 12, 40, "JANE ROE                      ", 0, 7);
    expectCells(s, 13, 40, kTypingField, 0, 7);
    EXPECT_EQ(s.cursorRow(), 13);
    EXPECT_EQ(s.cursorCol(), 40);
  });
  keys.line("").line("").line("").line("").line("").key('q');
  run();
}

// An envelope that would run off its envelope is told on row 23, in place of the box's
// bottom edge, before the key that prints: Q still gives it up.
TEST_F(QuickPrintTest, AnAddressThatRunsOffTheEnvelopeIsToldBeforeTheKey) {
  // Five filled lines, the bar code and 2.5 in place of 2.2 together make the address too long for
  // the envelope.
  session.files.replaceFile("MARKAT.CFG", "ADDRESS.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.5\r\nY\r\n");
  typeAddress({"JANE ROE", "ACME SUPPLY", "DEPT 5", "12 ELM ST", "ANYTOWN NY 12345"});
  keys.line("").check([](const Screen& s) {
    const std::string warning = "the address runs past the bottom of a #10 envelope at these margins";
    expectCells(s, 23, 10, warning, 15, 0);
    // The warning's 67 characters reach column 76, beyond the box's right edge in column 71. The
    // rest of the 71 columns from 10 to 80 must be blank, with nothing left of the bottom edge.
    expectCells(s, 23, 10 + static_cast<int>(warning.size()), std::string(71 - warning.size(), ' '), 7, 0);
    expectCells(s, 22, 12, "Then, press any key to continue, or Q to abort.", 15, 0);
  });
  keys.key('Q');
  run();
  EXPECT_TRUE(session.printers.jobs.empty());
}

TEST_F(QuickPrintTest, AttentionPromptAndLoadingBoxForQuickPrint) {
  typeAddress({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""});
  keys.check([](const Screen& s) {
    expectCells(s, 21, 20, "OPTIONAL: ", 15, 0);
    expectCells(s, 21, 30, "Enter 'Attention:' line.", 11, 0);
    expectCells(s, 22, 20, "          If none desired, press ENTER.", 11, 0);
    expectCells(s, 23, 1, std::string(80, ' '), 7, 0);  // heading and help cleared
    expectCells(s, 17, 2, "ATTN: ", 0, 7);
    expectCells(s, 14, 40, "ANYTOWN NY 12345              ", 0, 7);
    // The label takes columns 2 to 7, so typing starts in column 8.
    EXPECT_EQ(s.cursorRow(), 17);
    EXPECT_EQ(s.cursorCol(), 8);
  });
  keys.line("").check([](const Screen& s) {
    expectCells(s, 17, 2, "      ", 0, 7);  // the label goes with an empty attention line
    expectCells(s, 18, 10, "╔", 4, 0);
    expectCells(s, 19, 12, "Please insert envelope into printer face down,", 15, 0);
  });
  keys.key('q');
  run();
}

TEST_F(QuickPrintTest, LoadingBoxFrameAndText) {
  typeAddress({"JANE ROE", "", "", "", ""});
  keys.line("SALES").check([](const Screen& s) {
    std::string bar;
    // The bar takes several bytes in UTF-8, so std::string(60, c) could not build this. Sixty of
    // them fill columns 11 to 70, between the corners in 10 and 71.
    for (int i = 0; i < 60; ++i) bar += "═";
    expectCells(s, 18, 10, "╔" + bar + "╗", 4, 0);
    for (int row = 19; row <= 22; ++row) {
      expectCells(s, row, 10, "║", 4, 0);
      expectCells(s, row, 71, "║", 4, 0);
    }
    expectCells(s, 23, 10, "╚" + bar + "╝", 4, 0);
    expectCells(s, 19, 12, "Please insert envelope into printer face down,", 15, 0);
    expectCells(s, 20, 12, "snug against the rollers, and press the two LOAD keys on", 15, 0);
    expectCells(s, 21, 12, "the upper left corner of the control panel.", 15, 0);
    expectCells(s, 22, 12, "Then, press any key to continue, or Q to abort.", 15, 0);
    expectCells(s, 17, 2, "ATTN: SALES", 0, 7);
    // The box is drawn in red and white, yet the current colour must be back to grey on black
    // afterwards.
    EXPECT_EQ(s.colour().foreground, 7);
    EXPECT_EQ(s.colour().background, 0);
  });
  keys.key('Q');
  run();
}

TEST_F(QuickPrintTest, PrintsTheExampleEnvelopeByteForByte) {
  typeAddress({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""});
  keys.line("").key(' ');
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  // PCL counts these positions in 1/720 inch: 2340 is 3.25 inches across, and the 1584 below is
  // the 2.2 of the settings times 720. The indent is sent again before each address line, since
  // CRLF returns to the left edge. Empty lines are sent too, so the address always takes five
  // lines, and the six CRLFs at the top stand where the return address would be.
  const std::string indent = ESC + "&a 2340H";
  EXPECT_EQ(visible(session.printers.jobs[0]),
            visible(ESC + "E" + test::FontC + test::repeat(CRLF, 6) + ESC + "&a 1584V" + indent + test::FontC +
                    "JANE ROE" + CRLF + indent + "12 ELM ST" + CRLF + indent + "ANYTOWN NY 12345" + CRLF + indent +
                    CRLF + indent + CRLF + ESC + "&l1L" + "\f"));
  EXPECT_EQ(session.printers.portsOpened, std::vector<std::string>{"LPT1:"});
}

TEST_F(QuickPrintTest, DefaultSettingsPrintReturnAddressBarCodeAndAttention) {
  session.files.replaceFile("MARKAT.CFG", kDefaultSettings);
  // The leading blanks must be printed as typed, and the empty second line must keep its place
  // instead of closing up.
  typeAddress({"  JANE ROE", "", "ANYTOWN NY 12345", "", ""});
  keys.line("SALES").key('p');
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  const std::string indent = ESC + "&a 2340H";
  // One CRLF and five padded lines end six lines, as many as the bare CRLFs sent when the return
  // address is off.
  std::string returnAddress = CRLF;
  for (const char* line : {"JOHN DOE", "1 MAIN ST", "SPRINGFIELD IL 62701", "", ""})
    returnAddress += db::fitLine(line) + CRLF;
  EXPECT_EQ(visible(session.printers.jobs[0]),
            visible(ESC + "E" + test::FontC + returnAddress + ESC + "&a 1584V" + indent + test::barcode12345() +
                    test::FontC + ESC + "&a0H" + indent + "  JANE ROE" + CRLF + indent + CRLF + indent +
                    "ANYTOWN NY 12345" + CRLF + indent + CRLF + indent + CRLF + "ATTN: SALES" + CRLF + ESC +
                    "&l1L" + "\f"));
}

// The file, not the copy the configuration screens keep, is what every envelope carries.
TEST_F(QuickPrintTest, ReadsTheReturnAddressFileAfreshForEveryEnvelope) {
  session.files.replaceFile("MARKAT.CFG", "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nN\r\n");
  auto writeSender = [&](const char* name) {
    db::AddressRecord record = db::makeRecord({name});
    session.files.replaceFile("RETADDR.FIL", std::string(record.bytes.data(), record.bytes.size()));
  };
  writeSender("FIRST SENDER");
  app::Program& program = session.program();
  // Put in memory only. If printing used this copy instead of the file, its text would turn up in
  // the jobs and the name from the file would be missing.
  program.state().returnAddress = db::makeRecord({"STALE COPY IN MEMORY"});
  for (int envelope = 0; envelope < 2; ++envelope) {
    typeAddress({"JANE ROE", "", "", "", ""});
    keys.line("").key(' ');
    // Runs once the envelope before it is done and the program wants its next key, so the file
    // changes between the two envelopes while the program keeps running. The second time it only
    // writes the same name again.
    keys.check([&](const Screen&) { writeSender("SECOND SENDER"); });
  }
  keys.key('X');
  EXPECT_EQ(program.run().exitStatus, 0);
  ASSERT_EQ(session.printers.jobs.size(), 2u);
  EXPECT_NE(session.printers.jobs[0].find(db::fitLine("FIRST SENDER") + CRLF), std::string::npos);
  EXPECT_NE(session.printers.jobs[1].find(db::fitLine("SECOND SENDER") + CRLF), std::string::npos);
  EXPECT_EQ(session.printers.jobs[1].find("STALE"), std::string::npos);
}

TEST_F(QuickPrintTest, LongLineIsShownToTheEndOfItsRowAndPrintedWhole) {
  const std::string longLine = "A VERY LONG FIRST LINE OF AN ADDRESS THAT RUNS PAST THE EDGE";
  keys.key('Q').line(longLine).check([&](const Screen& s) {
    // From column 40 the row has room for 41 of the 60 characters; the other 19 must not wrap into
    // row 13.
    expectCells(s, 12, 40, longLine.substr(0, 41), 0, 7);
    expectCells(s, 13, 1, std::string(39, ' '), 0, 7);  // the row below is untouched
    expectCells(s, 13, 40, kTypingField, 0, 7);
  });
  keys.line("").line("").line("").line("").line("").key(' ');
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  // 37 counted columns precede line 1, so the stream breaks it after 43 characters.
  EXPECT_NE(session.printers.jobs[0].find(longLine.substr(0, 43) + CRLF + longLine.substr(43) + CRLF),
            std::string::npos);
}

struct AbortCase {
  const char* name;
  std::vector<Key> keysAfterAddress;  // from the attention prompt on
};

// GoogleTest finds this by the argument's namespace and shows the case by its name in failure
// messages instead of dumping its bytes.
void PrintTo(const AbortCase& c, std::ostream* out) { *out << c.name; }

// Joins the fixture and the parameter, so a TEST_P can use typeAddress() and run() as well as
// GetParam().
class QuickPrintAbortTest : public QuickPrintTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(QuickPrintAbortTest, NothingIsSentAndNoPortStaysOpen) {
  typeAddress({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""});
  for (const Key& key : GetParam().keysAfterAddress) keys.key(key);
  // Back on the main menu, which now shows the envelope picture.
  keys.check([](const Screen& s) { expectCells(s, 21, 3, "A", 15, 1); });
  // A second quick print then reaches the printer normally.
  typeAddress({"JOHN DOE", "", "", "", ""});
  keys.line("").key(' ');
  run();
  // The single job and the single opened port both belong to the second quick print, so the
  // aborted one never got as far as opening a port.
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_NE(session.printers.jobs[0].find("JOHN DOE"), std::string::npos);
  EXPECT_TRUE(session.printers.abandoned.empty());
  EXPECT_EQ(session.printers.portsOpened.size(), 1u);
}

const Key kEnter = Key::character(13);
const Key kEsc = Key::character(27);

// After Esc each case still sends the key its prompt was waiting for, Enter or a blank, and the
// main menu is expected only then. The last argument names the tests after the cases; such names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Aborts, QuickPrintAbortTest,
    ::testing::Values(AbortCase{"UpperQ", {kEnter, Key::character('Q')}},
                      AbortCase{"LowerQ", {kEnter, Key::character('q')}},
                      AbortCase{"EscAtAttentionPrompt", {kEsc, kEnter}},
                      AbortCase{"EscAtLoadingBox", {kEnter, kEsc, Key::character(' ')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickPrintTest, EscWhileTypingTheAddressAbandonsTheCommand) {
  // A whole further line follows the Esc, and the main menu is expected only after its Enter.
  keys.key('Q').line("JANE ROE").key(kEsc).line("12 ELM ST");
  keys.check([](const Screen& s) { expectCells(s, 21, 3, "A", 15, 1); });
  run();
  EXPECT_TRUE(session.printers.jobs.empty());
  EXPECT_TRUE(session.printers.portsOpened.empty());
}

// Reports an Esc press at the given poll once the given number of keys has been read:
// the hot key is then noticed at that boundary of the printing.
class EscDuringPrinting : public platform::ScriptedConsole {
 public:
  EscDuringPrinting(int afterKeys, int atPoll) : afterKeys_(afterKeys), atPoll_(atPoll) {}
  std::optional<Key> pollKey() override {
    // The order of the two tests matters: polls are not counted until enough keys have been read,
    // because || stops at the first true part. With 24 keys and poll 3, the first two polls after
    // the 24th key find nothing, the third returns Esc, and later ones find nothing again, so Esc
    // is reported once.
    if (keysRead() < afterKeys_ || ++polls_ != atPoll_) return std::nullopt;
    return Key::character(27);
  }

 private:
  int afterKeys_;
  int atPoll_;
  int polls_ = 0;
};

TEST(QuickPrintHotKeyTest, EscWhileTheEnvelopeIsSentAbandonsTheJob) {
  test::TempDir dir;
  platform::PosixFileSystem files(dir.path());
  files.replaceFile("MARKAT.CFG", kDefaultSettings);
  test::CapturePrinterPorts printers;
  // These 16 characters are part of the key count below: 1 + 5 + 16 + 1 + 1 = 24. A change in the
  // typed text moves the point where Esc arrives unless the count follows it.
  const std::string zipLine = "ANYTOWN NY 12345";
  // Q, the five lines, the attention Enter and the loading key; then the third boundary
  // of the envelope, after the return address has gone out.
  EscDuringPrinting console(1 + 5 + static_cast<int>(zipLine.size()) + 1 + 1, 3);
  console.key('Q');
  for (int i = 0; i < 5; ++i) console.line(i == 2 ? zipLine : "");
  console.line("").key(' ');
  console.check([&](const Screen& s) {
    // The port must already be closed when the menu waits for a key, not only when the program
    // ends.
    EXPECT_EQ(printers.openPorts, 0);
    expectCells(s, 21, 3, "A", 15, 1);  // the main menu again
  });
  console.key('X');
  app::Program program(console, files, printers, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_TRUE(printers.jobs.empty());
  ASSERT_EQ(printers.abandoned.size(), 1u);
  const std::string& partial = printers.abandoned[0];
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // partial job begins with the reset.
  EXPECT_EQ(partial.rfind(ESC + "E", 0), 0u);
  EXPECT_EQ(partial.find('\f'), std::string::npos);  // no form feed: the envelope was cut off
}

}  // namespace
}  // namespace markat::print

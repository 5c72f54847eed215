/*
 * Checks which keys count as hot keys and when the keyboard reader lets one interrupt its caller.
 * Each test scripts its keys before it starts a wait, and the count of keys read then shows how
 * far that wait went. A hot key met during an ordinary wait is held and comes out as a thrown
 * HotKeyInterrupt once an ordinary key, or Enter in a line, ends the wait. The later tests cover
 * how the menu reader filters and folds keys, and how a typed line spells characters outside code
 * page 437.
 */
#include "frame/HotKeys.h"

#include <gtest/gtest.h>

#include "frame/MenuKey.h"
#include "platform/ScriptedConsole.h"

namespace markat::app {
namespace {

using platform::Key;
namespace Scan = platform::Scan;

// Overwrites all three flags, so a false clears a modifier the key already had.
Key with(Key k, bool shift, bool ctrl, bool alt) {
  k.shift = shift;
  k.ctrl = ctrl;
  k.alt = alt;
  return k;
}

// A modifier turns PgUp, PgDn or Esc into an ordinary key, but F4 keeps its action with modifiers
// down.
TEST(HotKeys, BindingsMatchPlainKeysAndF4InEveryState) {
  struct Case {
    Key key;
    std::optional<HotAction> action;
  } cases[] = {
      {Key::extended(Scan::PgUp), HotAction::PreviousPage},
      {Key::extended(Scan::PgDn), HotAction::NextPage},
      {Key::character(27), HotAction::MainMenu},
      {Key::extended(Scan::F4), HotAction::PrintByNumber},
      {with(Key::extended(Scan::F4), true, false, false), HotAction::PrintByNumber},
      {with(Key::extended(Scan::F4), false, true, true), HotAction::PrintByNumber},
      {with(Key::extended(Scan::PgUp), true, false, false), std::nullopt},
      {with(Key::extended(Scan::PgDn), false, true, false), std::nullopt},
      {with(Key::extended(Scan::PgDn), false, false, true), std::nullopt},
      {with(Key::character(27), true, false, false), std::nullopt},
      {Key::extended(Scan::F3), std::nullopt},
      {Key::extended(Scan::Down), std::nullopt},
      {Key::character('I'), std::nullopt},  // 'I' is 0x49, PgUp's scan code, but a character
      {Key::character('Q'), std::nullopt},  // 0x51, PgDn's scan code
      {Key::character(1), std::nullopt},    // Ctrl+A has Esc's scan code as its character
  };
  // The casts print the codes as numbers; a byte-wide scan code would stream as a raw character.
  for (const Case& c : cases)
    EXPECT_EQ(hotKeyAction(c.key), c.action) << "ch " << int(c.key.ch) << " scan " << int(c.key.scan)
                                             << " shift " << c.key.shift << " ctrl " << c.key.ctrl;
}

// The keyboard is built from the other two members, so it must stay declared after them. Each test
// gets a fresh fixture, so no held hot key carries over.
class KeyboardTest : public ::testing::Test {
 protected:
  platform::Screen screen;
  platform::ScriptedConsole keys;
  Keyboard keyboard{keys, screen};
};

TEST_F(KeyboardTest, HotKeyIsHeldUntilAnOrdinaryKeyThenActsAndDropsIt) {
  keys.extended(Scan::PgDn).key('a').key('b');
  try {
    keyboard.nextKey();
    // Without this, a normal return would skip the catch block and its check of the action.
    FAIL() << "the hot key did not act";
  } catch (const HotKeyInterrupt& interrupt) {
    EXPECT_EQ(interrupt.action, HotAction::NextPage);
  }
  EXPECT_EQ(keys.keysRead(), 2);  // the 'a' ended the wait and was dropped
  // Throwing also cleared the held action; otherwise 'b' would end this wait with a second
  // interrupt.
  EXPECT_EQ(keyboard.nextKey().ch, 'b');
}

// 'x' releases the single held action. Had the second Esc been queued as well, the wait that reads
// 'y' would throw instead of returning it.
TEST_F(KeyboardTest, SecondPressOfAPendingHotKeyChangesNothing) {
  keys.key(Key::character(27)).key(Key::character(27)).key('x').key('y');
  EXPECT_THROW(keyboard.nextKey(), HotKeyInterrupt);
  EXPECT_EQ(keyboard.nextKey().ch, 'y');
}

// "cd" is still taken as typing after F4, and Enter then throws. The next line starts empty, so it
// reads "next" and not "abcdnext".
TEST_F(KeyboardTest, LineInputHoldsHotKeyUntilEnterAndDropsTheLine) {
  keys.type("ab").extended(Scan::F4).type("cd").key(Key::character(13)).line("next");
  try {
    keyboard.readLine();
    FAIL() << "the hot key did not act";
  } catch (const HotKeyInterrupt& interrupt) {
    EXPECT_EQ(interrupt.action, HotAction::PrintByNumber);
  }
  EXPECT_EQ(keyboard.readLine(), "next");
}

TEST_F(KeyboardTest, WaitForHotKeyActsAtOnceAndIgnoresOrdinaryKeys) {
  keys.key('a').key(Key::character(13)).extended(Scan::PgUp).key('z');
  try {
    keyboard.waitForHotKey();
  } catch (const HotKeyInterrupt& interrupt) {
    EXPECT_EQ(interrupt.action, HotAction::PreviousPage);
  }
  // 'a', Enter and PgUp were read; 'z' stays in the script because the throw needs no further key.
  EXPECT_EQ(keys.keysRead(), 3);
}

// This wait returns 'k' despite the held Esc, leaving the caller to choose where the action
// strikes. The checkpoint throws it once and clears it.
TEST_F(KeyboardTest, HeldWaitRecordsHotKeyForTheNextBoundary) {
  keys.key(Key::character(27)).key('k');
  EXPECT_EQ(keyboard.nextKeyHoldingHotKeys().ch, 'k');
  EXPECT_TRUE(keyboard.pending(HotAction::MainMenu));
  EXPECT_THROW(keyboard.checkpoint(), HotKeyInterrupt);
  EXPECT_FALSE(keyboard.pending(HotAction::MainMenu));
}

// No Enter follows in the script, so the break has to end the line by itself, and with its own
// exception type.
TEST_F(KeyboardTest, BreakEndsAnyWaitAtOnce) {
  keys.type("ab").key(Key::breakKey());
  EXPECT_THROW(keyboard.readLine(), BreakInterrupt);
}

// '{' is the code right after 'z', which tests the upper edge of the folding. 0x82 must come back
// as 130, not as the negative value a signed char would give.
TEST_F(KeyboardTest, MenuKeyFoldsOnlyAToZ) {
  keys.key('a').key('z').key('A').key('1').key('\x82').key('{');
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(MenuKey(keyboard));
  std::vector<int> expected = {'A', 'Z', 'A', '1', 0x82, '{'};
  EXPECT_EQ(got, expected);
}

// Any letter other than 'd' gets scan code 19, so a further letter needs its own case.
Key alt(char letter) {
  Key k = Key::extended(0);
  k.alt = true;
  k.scan = static_cast<std::uint8_t>(letter == 'd' ? 32 : 19);  // Alt+D, Alt+R
  return k;
}

// Keys without a character of their own are skipped: none passes for a letter, not even
// for the one its scan code once stood for (Down 'P', Delete 'S', F10 'D').
struct NoCharacterCase {
  // Becomes the suffix of the test's name, so it must be unique and hold no spaces or punctuation.
  const char* name;
  Key key;
};

// Takes the parameter interface alone because KeyboardTest already brings in the Test base class.
class MenuKeySkipsKeysWithoutACharacter : public KeyboardTest,
                                          public ::testing::WithParamInterface<NoCharacterCase> {};

TEST_P(MenuKeySkipsKeysWithoutACharacter, AndReturnsTheNextCharacter) {
  keys.key(GetParam().key).key('y');
  EXPECT_EQ(MenuKey(keyboard), 'Y');
  // Two reads show that the first key was consumed and passed over, not returned as a letter.
  EXPECT_EQ(keys.keysRead(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeySkipsKeysWithoutACharacter,
    ::testing::Values(NoCharacterCase{"Down", Key::extended(Scan::Down)},
                      NoCharacterCase{"Up", Key::extended(Scan::Up)},
                      NoCharacterCase{"Right", Key::extended(Scan::Right)},
                      NoCharacterCase{"Delete", Key::extended(Scan::Del)},
                      NoCharacterCase{"Insert", Key::extended(Scan::Ins)},
                      NoCharacterCase{"Home", Key::extended(Scan::Home)},
                      NoCharacterCase{"End", Key::extended(Scan::End)},
                      NoCharacterCase{"F7", Key::extended(Scan::F7)},
                      NoCharacterCase{"F10", Key::extended(Scan::F10)},
                      NoCharacterCase{"F12", Key::extended(Scan::F12)},
                      NoCharacterCase{"AltD", alt('d')},
                      NoCharacterCase{"AltR", alt('r')}),
    [](const auto& info) { return std::string(info.param.name); });

// nextKey hands back Down where MenuKey would skip it, so a press-any-key wait can end on an
// arrow.
TEST_F(KeyboardTest, AnyKeyWaitEndsOnAKeyWithoutACharacter) {
  keys.extended(Scan::Down).key('q');
  EXPECT_EQ(keyboard.nextKey(), Key::extended(Scan::Down));
  EXPECT_EQ(MenuKey(keyboard), 'Q');
}

TEST_F(KeyboardTest, MenuKeyIgnoresCharactersWithoutACodePage437Form) {
  keys.key(Key::unmappableCharacter()).key('b');
  EXPECT_EQ(MenuKey(keyboard), 'B');
}

TEST_F(KeyboardTest, ATypedLineSpellsCharactersCodePage437LacksInLatin) {
  // Ł, ź and € have no code page 437 form; ó has one and stays.
  keys.key(Key::unmappableCharacter(U'\u0141'))
      .key('\xA2')
      .key('d')
      .key(Key::unmappableCharacter(U'\u017A'))
      .key(' ')
      .key(Key::unmappableCharacter(U'\u20AC'))
      .key('5')
      .key('\r');
  // Seven keys give nine bytes, since the euro sign alone becomes "EUR". The literal is split
  // because the hex escape would otherwise take the 'd' as another digit.
  EXPECT_EQ(keyboard.readLine(), "L\xA2" "dz EUR5");
}

}  // namespace
}  // namespace markat::app

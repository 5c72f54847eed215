/*
 * Feeds terminal input bytes to a KeyDecoder and compares the keys that come out with the PC keys
 * expected. Bytes go in through feed, finished keys come out of next, and timeout stands for the
 * escape delay, which settles whatever is still unfinished. The table covers input given in one
 * piece. The timing tests split the input or place the delay between bytes, because the same bytes
 * mean different keys depending on when the delay passes.
 */
#include "platform/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace markat::platform {
namespace {

using namespace std::string_literals;

// Takes keys until next has none ready. An unfinished sequence stays in the decoder, so a caller
// can feed more and drain again.
std::vector<Key> drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

// Feeds the bytes in one piece, then lets the escape delay pass.
std::vector<Key> decodeAll(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  // Without this a trailing ESC, as in the second byte of EscBeforeEscIsLone, would still be
  // waiting for more and would be missing from the result.
  decoder.timeout();
  return drain(decoder);
}

Key ext(std::uint8_t scan) { return Key::extended(scan); }
// The cast goes through an unsigned byte, so a char above 0x7F does not turn negative where char
// is signed.
Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }
// Takes an int so that code page 437 bytes such as 0x82 can be written as plain hex numbers.
Key cp(int byte) { return Key::character(static_cast<std::uint8_t>(byte)); }
// Works on its own copy of the key and sets all three modifiers, so a case states each of them.
Key withMods(Key key, bool shift, bool ctrl, bool alt) {
  key.shift = shift;
  key.ctrl = ctrl;
  key.alt = alt;
  return key;
}
// Alt with a letter has no character, only the scan code of the key: Alt-Q is 16 and Alt-A is 30.
Key alt(std::uint8_t scan) { return withMods(ext(scan), false, false, true); }

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// Lets a failing case print its name instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class KeyDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, GivesThePcKeys) {
  const DecodeCase& c = GetParam();
  std::vector<Key> keys = decodeAll(c.bytes);
  // Stops here on a wrong count, since the loop below indexes both lists with one counter.
  ASSERT_EQ(keys.size(), c.keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Key& got = keys[i];
    const Key& want = c.keys[i];
    // The numbers are cast to int because a byte-sized value would be printed as a character.
    EXPECT_EQ(got, want) << "key " << i << ": got ch=" << int(got.ch) << " scan=" << int(got.scan)
                         << " shift=" << got.shift << " ctrl=" << got.ctrl << " alt=" << got.alt
                         << " unmappable=" << got.unmappable << " break=" << got.isBreak;
  }
}

// A modifier parameter is 1 plus shift 1, alt 2 and ctrl 4, so "5;5~" is Ctrl-PgUp and "1;6D" is
// Ctrl-Shift-Left. Octal escapes end after three digits, so "\0331\0330" is ESC 1 ESC 0. Unknown
// sequences are swallowed whole, and a plain letter after them shows where swallowing stops.
// "\xE0\x81\x81" is an overlong form of U+0041 and must not come out as the letter A.
const DecodeCase kCases[] = {
    {"Letters", "aZ5 ~", {ch('a'), ch('Z'), ch('5'), ch(' '), ch('~')}},
    {"EnterAsCr", "\r", {ch(13)}},
    {"EnterAsLf", "\n", {ch(13)}},
    {"BackspaceAsDel", "\177", {ch(8)}},
    {"BackspaceAsCtrlH", "\010", {ch(8)}},
    {"Tab", "\t", {ch(9)}},
    {"CtrlCIsBreak", "\003", {Key::breakKey()}},
    {"OtherControlBytes", "\001\014\032", {cp(1), cp(12), cp(26)}},
    {"NulIsCtrl2", "\0"s, {withMods(ext(3), false, true, false)}},
    {"ArrowsCsi", "\033[A\033[B\033[C\033[D", {ext(Scan::Up), ext(Scan::Down), ext(Scan::Right), ext(Scan::Left)}},
    {"ArrowsSs3", "\033OA\033OB\033OC\033OD", {ext(Scan::Up), ext(Scan::Down), ext(Scan::Right), ext(Scan::Left)}},
    {"HomeEndForms",
     "\033[H\033[F\033[1~\033[4~\033OH\033OF\033[7~\033[8~",
     {ext(Scan::Home), ext(Scan::End), ext(Scan::Home), ext(Scan::End), ext(Scan::Home), ext(Scan::End),
      ext(Scan::Home), ext(Scan::End)}},
    {"InsDelPages", "\033[2~\033[3~\033[5~\033[6~", {ext(Scan::Ins), ext(Scan::Del), ext(Scan::PgUp), ext(Scan::PgDn)}},
    {"F1ToF4Ss3", "\033OP\033OQ\033OR\033OS", {ext(Scan::F1), ext(Scan::F2), ext(Scan::F3), ext(Scan::F4)}},
    {"F1ToF4Tilde", "\033[11~\033[12~\033[13~\033[14~", {ext(Scan::F1), ext(Scan::F2), ext(Scan::F3), ext(Scan::F4)}},
    {"F1ToF5LinuxConsole", "\033[[A\033[[E", {ext(Scan::F1), ext(Scan::F5)}},
    {"F5ToF12",
     "\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~\033[24~",
     {ext(Scan::F5), ext(Scan::F6), ext(Scan::F7), ext(Scan::F8), ext(Scan::F9), ext(Scan::F10), ext(Scan::F11),
      ext(Scan::F12)}},
    {"ShiftPgUp", "\033[5;2~", {withMods(ext(Scan::PgUp), true, false, false)}},
    {"AltPgDn", "\033[6;3~", {withMods(ext(Scan::PgDn), false, false, true)}},
    {"CtrlPgUp", "\033[5;5~", {withMods(ext(Scan::PgUp), false, true, false)}},
    {"CtrlUp", "\033[1;5A", {withMods(ext(Scan::Up), false, true, false)}},
    {"CtrlShiftLeft", "\033[1;6D", {withMods(ext(Scan::Left), true, true, false)}},
    {"ShiftF1", "\033[1;2P", {withMods(ext(Scan::F1), true, false, false)}},
    {"ShiftF4OldXterm", "\033O2S", {withMods(ext(Scan::F4), true, false, false)}},
    {"BackTab", "\033[Z", {withMods(ext(15), true, false, false)}},
    {"AltLetters", "\033q\033p\033a\033l\033z\033m", {alt(16), alt(25), alt(30), alt(38), alt(44), alt(50)}},
    {"AltCapitalLetter", "\033X", {alt(45)}},
    {"AltDigits", "\0331\0330", {alt(120), alt(129)}},
    {"KeypadEnterAndDigit", "\033OM\033Op", {ch(13), ch('0')}},
    {"UnknownTildeSwallowed", "\033[99~x", {ch('x')}},
    {"BracketedPasteMarkersSwallowed", "\033[200~hi\033[201~", {ch('h'), ch('i')}},
    {"PrivateReplySwallowed", "\033[?1;2cx", {ch('x')}},
    {"FocusReportSwallowed", "\033[I\033[O", {}},
    {"UnknownFinalWithModifiersSwallowed", "\033[1;5Xy", {ch('y')}},
    {"IntermediateByteSwallowed", "\033[1 qz", {ch('z')}},
    {"AltPunctuationSwallowed", "\033;k", {ch('k')}},
    {"SequenceBrokenByControlByte", "\033[1\r", {ch(13)}},
    {"EscBeforeEscIsLone", "\033\033", {ch(27), ch(27)}},
    {"EscBeforeEnterIsLone", "\033\r", {ch(27), ch(13)}},
    {"KeysInOneRead", "ab\033[Ac\033[6~", {ch('a'), ch('b'), ext(Scan::Up), ch('c'), ext(Scan::PgDn)}},
    {"Utf8Accent", "\xC3\xA9", {cp(0x82)}},
    {"Utf8Half", "\xC2\xBD", {cp(0xAB)}},
    {"Utf8BoxDrawing", "\xE2\x95\x94", {cp(0xC9)}},
    {"Utf8NoCp437Form", "\xE2\x82\xAC", {Key::unmappableCharacter(U'\u20AC')}},
    {"Utf8FourByteNoCp437Form", "\xF0\x9F\x98\x80", {Key::unmappableCharacter(U'\U0001F600')}},
    {"Utf8AmidText", "a\xE2\x82\xAC" "b", {ch('a'), Key::unmappableCharacter(U'\u20AC'), ch('b')}},
    {"StrayContinuationByte", "\x80x", {Key::unmappableCharacter(), ch('x')}},
    {"BrokenUtf8KeepsNextByte", "\xC3x", {Key::unmappableCharacter(), ch('x')}},
    {"OverlongUtf8Refused", "\xE0\x81\x81", {Key::unmappableCharacter()}},
    {"C1ControlRefused", "\xC2\x9B", {Key::unmappableCharacter()}},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoding, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderTiming, LoneEscWaitsForTheDelayThenIsEsc) {
  KeyDecoder decoder;
  decoder.feed("\033");
  // ESC may be a key or the start of a sequence, so no key is given until more bytes or the delay
  // decide.
  EXPECT_FALSE(decoder.next());
  EXPECT_TRUE(decoder.waitingForMore());
  decoder.timeout();
  EXPECT_EQ(decoder.next(), Key::character(27));
  EXPECT_FALSE(decoder.waitingForMore());
  EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoderTiming, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  decoder.feed("\033");
  decoder.feed("[");
  // ESC and "[" came in separate reads and still name no key; only the final "~" completes PgUp.
  EXPECT_FALSE(decoder.next());
  EXPECT_TRUE(decoder.waitingForMore());
  decoder.feed("5");
  decoder.feed("~");
  EXPECT_EQ(drain(decoder), std::vector<Key>{ext(Scan::PgUp)});
  EXPECT_FALSE(decoder.waitingForMore());
}

TEST(KeyDecoderTiming, BytesAfterTheDelayAreNewKeys) {
  KeyDecoder decoder;
  decoder.feed("\033");
  // The delay settles ESC as a key of its own, so the "[A" that follows is two characters and not
  // the Up arrow.
  decoder.timeout();
  decoder.feed("[A");
  EXPECT_EQ(drain(decoder), (std::vector<Key>{ch(27), ch('['), ch('A')}));
}

TEST(KeyDecoderTiming, EscOAloneIsAltO) {
  KeyDecoder decoder;
  // ESC O also opens the F1 to F4 sequences, so Alt-O can be told only when the delay passes with
  // nothing after it.
  decoder.feed("\033O");
  EXPECT_FALSE(decoder.next());
  decoder.timeout();
  EXPECT_EQ(drain(decoder), std::vector<Key>{alt(24)});
}

TEST(KeyDecoderTiming, UnfinishedSequenceIsDroppedAtTheDelay) {
  KeyDecoder decoder;
  // No final byte has come, so the delay discards all four bytes. The late "5A" is then plain
  // typing and not the end of Ctrl-Up.
  decoder.feed("\033[1;");
  decoder.timeout();
  decoder.feed("5A");
  EXPECT_EQ(drain(decoder), (std::vector<Key>{ch('5'), ch('A')}));
}

TEST(KeyDecoderTiming, Utf8SplitAcrossReadsIsOneCharacter) {
  KeyDecoder decoder;
  // 0xC2 announces one more byte, so the decoder waits as it does after ESC.
  decoder.feed("\xC2");
  EXPECT_FALSE(decoder.next());
  EXPECT_TRUE(decoder.waitingForMore());
  decoder.feed("\xBD");
  EXPECT_EQ(drain(decoder), std::vector<Key>{cp(0xAB)});
}

TEST(KeyDecoderTiming, UnfinishedUtf8AtTheDelayIsUnmappable) {
  KeyDecoder decoder;
  // 0xE2 announces three bytes and two arrive. They give one unmappable key together, not one for
  // each byte.
  decoder.feed("\xE2\x82");
  decoder.timeout();
  EXPECT_EQ(drain(decoder), std::vector<Key>{Key::unmappableCharacter()});
}

TEST(KeyDecoderTiming, KeysBeforeAnUnfinishedEscAreReadyAtOnce) {
  KeyDecoder decoder;
  // The pending ESC must not hold back the finished key in front of it.
  decoder.feed("x\033");
  EXPECT_EQ(decoder.next(), ch('x'));
  EXPECT_FALSE(decoder.next());
  EXPECT_TRUE(decoder.waitingForMore());
}

}  // namespace
}  // namespace markat::platform

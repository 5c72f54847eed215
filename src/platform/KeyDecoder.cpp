#include "platform/KeyDecoder.h"

#include <array>
#include <vector>

#include "platform/Cp437.h"

namespace markat::platform {
namespace {

constexpr char Esc = 0x1B;
// A sequence that runs on this long without its final byte is garbage, not a key.
constexpr std::size_t MaxSequenceLength = 32;

// The PC keyboard's Alt scan codes for A to Z.
constexpr std::array<std::uint8_t, 26> kAltLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Alt+1 to Alt+9 and Alt+0 follow the top row of the keyboard.
constexpr std::uint8_t kAltDigitOneScan = 120, kAltDigitZeroScan = 129;
constexpr std::uint8_t kBackspaceScan = 14, kTabScan = 15, kCtrlAtScan = 3;

// ESC [ n ~ : the key each number stands for.
struct TildeKey {
  int number;
  std::uint8_t scan;
};
constexpr TildeKey kTildeKeys[] = {
    {1, Scan::Home}, {2, Scan::Ins},  {3, Scan::Del},  {4, Scan::End},  {5, Scan::PgUp},
    {6, Scan::PgDn}, {7, Scan::Home}, {8, Scan::End},  {11, Scan::F1},  {12, Scan::F2},
    {13, Scan::F3},  {14, Scan::F4},  {15, Scan::F5},  {17, Scan::F6},  {18, Scan::F7},
    {19, Scan::F8},  {20, Scan::F9},  {21, Scan::F10}, {23, Scan::F11}, {24, Scan::F12},
};

// The final letter of ESC [ 1;m X and ESC O X for the cursor and function keys.
std::optional<std::uint8_t> letterKeyScan(char final) {
  switch (final) {
    case 'A': return Scan::Up;
    case 'B': return Scan::Down;
    case 'C': return Scan::Right;
    case 'D': return Scan::Left;
    case 'H': return Scan::Home;
    case 'F': return Scan::End;
    case 'P': return Scan::F1;
    case 'Q': return Scan::F2;
    case 'R': return Scan::F3;
    case 'S': return Scan::F4;
    default: return std::nullopt;
  }
}

// xterm's modifier parameter is 1 plus a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
Key withModifiers(Key key, int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  key.shift = (bits & 1) != 0;
  key.alt = (bits & 2) != 0 || (bits & 8) != 0;
  key.ctrl = (bits & 4) != 0;
  return key;
}

Key altKey(std::uint8_t scan) {
  Key key = Key::extended(scan);
  key.alt = true;
  return key;
}

std::optional<Key> altCombination(unsigned char c) {
  if (c >= 'a' && c <= 'z') return altKey(kAltLetterScan[c - 'a']);
  if (c >= 'A' && c <= 'Z') return altKey(kAltLetterScan[c - 'A']);
  if (c >= '1' && c <= '9') return altKey(static_cast<std::uint8_t>(kAltDigitOneScan + (c - '1')));
  if (c == '0') return altKey(kAltDigitZeroScan);
  if (c == 0x7F || c == 0x08) return altKey(kBackspaceScan);
  return std::nullopt;
}

Key controlKey(unsigned char c) {
  switch (c) {
    case 0x00: {
      Key key = Key::extended(kCtrlAtScan);  // the PC's Ctrl+2
      key.ctrl = true;
      return key;
    }
    case 0x03: return Key::breakKey();
    case 0x08:
    case 0x7F: return Key::character(Char::Backspace);
    case 0x0A:
    case 0x0D: return Key::character(Char::Enter);
    default: return Key::character(c);
  }
}

// The numbers of a parameter string such as "5;2"; empty fields count as 0.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> out{0};
  for (char c : text) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9' && out.back() < 10000) {
      out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
  decode(false);
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

bool KeyDecoder::waitingForMore() const { return !buffer_.empty(); }

void KeyDecoder::timeout() { decode(true); }

void KeyDecoder::decode(bool final) {
  while (!buffer_.empty()) {
    Step step = decodeOne(final);
    if (step.outcome == Outcome::Incomplete) return;
    if (step.outcome == Outcome::Key) keys_.push_back(step.key);
    buffer_.erase(0, step.length);
  }
}

KeyDecoder::Step KeyDecoder::decodeOne(bool final) const {
  auto c = static_cast<unsigned char>(buffer_[0]);
  if (c == Esc) return decodeEscape(final);
  if (c < 0x20 || c == 0x7F) return {Outcome::Key, 1, controlKey(c)};
  if (c < 0x80) return {Outcome::Key, 1, Key::character(c)};
  return decodeUtf8(final);
}

KeyDecoder::Step KeyDecoder::decodeEscape(bool final) const {
  if (buffer_.size() < 2) {
    if (!final) return {Outcome::Incomplete};
    return {Outcome::Key, 1, Key::character(Char::Esc)};
  }
  auto c = static_cast<unsigned char>(buffer_[1]);
  if (c == '[') return decodeCsi(final);
  if (c == 'O') return decodeSs3(final);
  if (auto alt = altCombination(c)) return {Outcome::Key, 2, *alt};
  // Alt with some other printable character: no PC key code of ours, so neither byte counts.
  if (c >= 0x20 && c < 0x7F) return {Outcome::Swallowed, 2};
  // ESC before another ESC, a control byte or a non-ASCII character: Esc was pressed alone.
  return {Outcome::Key, 1, Key::character(Char::Esc)};
}

KeyDecoder::Step KeyDecoder::decodeCsi(bool final) const {
  // The Linux console sends F1 to F5 as ESC [ [ A to E.
  if (buffer_.size() >= 3 && buffer_[2] == '[') {
    if (buffer_.size() < 4) return final ? Step{Outcome::Swallowed, 3} : Step{Outcome::Incomplete};
    char f = buffer_[3];
    if (f >= 'A' && f <= 'E') return {Outcome::Key, 4, Key::extended(static_cast<std::uint8_t>(Scan::F1 + (f - 'A')))};
    return {Outcome::Swallowed, 4};
  }
  std::size_t pos = 2;
  std::size_t paramsEnd = 0;
  for (;; ++pos) {
    if (pos >= buffer_.size() || pos >= MaxSequenceLength) {
      if (pos >= MaxSequenceLength) return {Outcome::Swallowed, pos};
      return final ? Step{Outcome::Swallowed, pos} : Step{Outcome::Incomplete};
    }
    auto c = static_cast<unsigned char>(buffer_[pos]);
    if (c >= 0x30 && c <= 0x3F) continue;           // parameter bytes
    if (paramsEnd == 0) paramsEnd = pos;
    if (c >= 0x20 && c <= 0x2F) continue;           // intermediate bytes
    if (c >= 0x40 && c <= 0x7E) break;              // the final byte
    return {Outcome::Swallowed, pos};                // broken off: the new byte starts afresh
  }
  std::size_t length = pos + 1;
  std::string_view text(buffer_.data() + 2, paramsEnd - 2);
  bool plain = paramsEnd == pos;  // no intermediate bytes
  bool privateMarker = !text.empty() && (text[0] < '0' || text[0] > ';');
  if (!plain || privateMarker) return {Outcome::Swallowed, length};
  std::vector<int> params = parameters(text);
  int modifier = params.size() > 1 ? params[1] : 1;
  char f = buffer_[pos];
  if (f == '~') {
    for (const TildeKey& t : kTildeKeys)
      if (t.number == params[0]) return {Outcome::Key, length, withModifiers(Key::extended(t.scan), modifier)};
    return {Outcome::Swallowed, length};
  }
  if (f == 'Z') {
    Key backTab = Key::extended(kTabScan);
    backTab.shift = true;
    return {Outcome::Key, length, backTab};
  }
  if (auto scan = letterKeyScan(f)) return {Outcome::Key, length, withModifiers(Key::extended(*scan), modifier)};
  return {Outcome::Swallowed, length};
}

KeyDecoder::Step KeyDecoder::decodeSs3(bool final) const {
  std::size_t pos = 2;
  while (pos < buffer_.size() && pos < MaxSequenceLength && buffer_[pos] >= '0' && buffer_[pos] <= '9') ++pos;
  if (pos >= MaxSequenceLength) return {Outcome::Swallowed, pos};
  if (pos >= buffer_.size()) {
    if (!final) return {Outcome::Incomplete};
    // ESC O with nothing after it in time was Alt+O.
    if (pos == 2) return {Outcome::Key, 2, *altCombination('O')};
    return {Outcome::Swallowed, pos};
  }
  std::size_t length = pos + 1;
  int modifier = parameters(std::string_view(buffer_.data() + 2, pos - 2))[0];
  char f = buffer_[pos];
  if (auto scan = letterKeyScan(f)) return {Outcome::Key, length, withModifiers(Key::extended(*scan), modifier)};
  if (f == 'M') return {Outcome::Key, length, Key::character(Char::Enter)};
  // The numeric keypad in application mode: ESC O j to y.
  constexpr std::string_view keypadFinals = "jklmnopqrstuvwxy", keypadChars = "*+,-./0123456789";
  if (auto i = keypadFinals.find(f); i != std::string_view::npos)
    return {Outcome::Key, length, Key::character(static_cast<std::uint8_t>(keypadChars[i]))};
  // Broken off by a byte that cannot end it: that byte starts afresh.
  if (f < 0x40 || f > 0x7E) return {Outcome::Swallowed, pos};
  return {Outcome::Swallowed, length};
}

KeyDecoder::Step KeyDecoder::decodeUtf8(bool final) const {
  auto lead = static_cast<unsigned char>(buffer_[0]);
  std::size_t extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
  if (extra == 0) return {Outcome::Key, 1, Key::unmappableCharacter()};  // not a UTF-8 lead byte
  char32_t ch = lead & (0x3F >> extra);
  for (std::size_t i = 1; i <= extra; ++i) {
    if (i >= buffer_.size()) {
      if (!final) return {Outcome::Incomplete};
      return {Outcome::Key, i, Key::unmappableCharacter()};
    }
    auto c = static_cast<unsigned char>(buffer_[i]);
    if (!isContinuation(c)) return {Outcome::Key, i, Key::unmappableCharacter()};
    ch = (ch << 6) | (c & 0x3F);
  }
  std::size_t length = extra + 1;
  bool overlong = (extra == 2 && ch < 0x800) || (extra == 3 && ch < 0x10000);
  bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
  if (overlong || surrogate || ch > 0x10FFFF) return {Outcome::Key, length, Key::unmappableCharacter()};
  if (auto byte = unicodeToCp437(ch)) return {Outcome::Key, length, Key::character(*byte)};
  // C1 controls are no characters to spell.
  return {Outcome::Key, length, Key::unmappableCharacter(ch >= 0xA0 ? ch : 0)};
}

}  // namespace markat::platform

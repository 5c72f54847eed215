/*
 * Brings address-book bytes to UTF-8 by two routes. Text with a UTF-16 mark is streamed through a
 * wrapper around its ByteSource, which converts block by block; other text is probed for a real
 * multibyte sequence, and the answer fixes how the LineDecoder treats non-ASCII lines. The probe
 * moves its source forward, so the source has to be rewound before its lines are read. Probe and
 * line decoding both skip ASCII runs through firstNonAscii and leave it to nextUtf8 to judge what
 * follows.
 */
#include "model/exchange/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "model/exchange/Utf8.h"
#include "model/text/AsciiCase.h"
#include "platform/Cp437.h"

namespace markat::exchange {
namespace {

// windows-1252 0x80-0x9F; the five unassigned codes keep their C1 value.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Where the first byte of text at or after `from` that is not ASCII is (text.size() when
// none), eight bytes at a time: files of any size are looked through before they are read.
std::size_t firstNonAscii(std::string_view text, std::size_t from) {
  std::size_t at = from;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    // The mask picks the top bit of each of the eight bytes, so the byte order of the machine
    // doesn't matter. The loop below then finds the exact byte, or walks the last seven or fewer.
    if (word & 0x8080808080808080u) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

char32_t windows1252Char(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : b; }

bool namedAnyOf(std::string_view charset, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (app::equalsIgnoringAsciiCase(charset, name)) return true;
  return false;
}

}  // namespace

bool hasUtf16Mark(std::string_view bytes) {
  return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

void Utf16Source::rewind() {
  source_.rewind();
  in_.clear();
  out_.clear();
  given_ = 0;
  ended_ = false;
  char mark[2];
  std::size_t n = 0;
  // One read may give a single byte, so it is repeated until both bytes of the mark are there or
  // the source ends. They never reach in_, which keeps the mark out of the text.
  for (std::size_t got; n < 2 && (got = source_.read(mark + n, 2 - n)) > 0;) n += got;
  little_ = !(n == 2 && mark[0] == '\xFE' && mark[1] == '\xFF');
}

void Utf16Source::decode(bool atEnd) {
  auto unit = [&](std::size_t i) {
    auto lo = static_cast<unsigned char>(in_[little_ ? i : i + 1]);
    auto hi = static_cast<unsigned char>(in_[little_ ? i + 1 : i]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  std::size_t i = 0;
  for (; i + 1 < in_.size(); i += 2) {
    char32_t ch = unit(i);
    if (ch >= 0xD800 && ch <= 0xDBFF) {
      if (i + 3 >= in_.size() && !atEnd) break;  // its pair may come with the next block
      if (i + 3 < in_.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The extra step of 2 passes the low half, which would otherwise be read again as
        // unpaired.
        ch = 0x10000 + ((ch - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        i += 2;
      } else {
        ch = ReplacementCharacter;
      }
    } else if (ch >= 0xDC00 && ch <= 0xDFFF) {
      ch = ReplacementCharacter;
    }
    platform::appendUtf8(out_, ch);
  }
  // Up to three bytes stay for the next block: a high surrogate still waiting for its pair, an odd
  // byte, or both.
  in_.erase(0, i);
  if (atEnd && !in_.empty()) {
    platform::appendUtf8(out_, ReplacementCharacter);
    in_.clear();
  }
}

std::size_t Utf16Source::read(char* buffer, std::size_t size) {
  // A block can decode to nothing, for instance when it is one byte long. Returning 0 then would
  // look like the end of the text, so reading goes on until there is output or the source is
  // empty.
  while (given_ == out_.size() && !ended_) {
    out_.clear();
    given_ = 0;
    char block[64 * 1024];
    const std::size_t n = source_.read(block, sizeof block);
    in_.append(block, n);
    ended_ = n == 0;
    decode(ended_);
  }
  const std::size_t n = std::min(size, out_.size() - given_);
  std::memcpy(buffer, out_.data() + given_, n);
  given_ += n;
  return n;
}

std::string_view withoutUtf8Mark(std::string_view bytes) {
  return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) platform::appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    platform::appendUtf8(out, windows1252Char(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string charsetToUtf8(std::string_view bytes, std::string_view charset) {
  if (namedAnyOf(charset, {"iso-8859-1", "iso8859-1", "latin1", "latin-1", "l1", "iso_8859-1"})) return latin1ToUtf8(bytes);
  if (namedAnyOf(charset, {"windows-1252", "cp1252", "x-cp1252"})) return windows1252ToUtf8(bytes);
  // UTF-8, US-ASCII and unknown names all come here, so a wrong or missing label does no harm to
  // text that is valid UTF-8.
  if (isValidUtf8(bytes)) return std::string(bytes);
  return windows1252ToUtf8(bytes);
}

bool holdsMultibyteUtf8(ByteSource& source) {
  constexpr std::size_t kBlock = 64 * 1024;
  // A sequence cut by the end of a block is looked at again with the next one.
  std::string buffer;
  std::size_t kept = 0;
  for (;;) {
    buffer.resize(kept + kBlock);
    const std::size_t n = source.read(buffer.data() + kept, kBlock);
    buffer.resize(kept + n);
    std::string_view text = buffer;
    std::size_t at = 0;
    while ((at = firstNonAscii(text, at)) < text.size()) {
      const auto lead = static_cast<unsigned char>(text[at]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      // With E2 82 at the end of a block, length is 3 and both bytes move to the front of buffer,
      // where the next read lands behind them. After the last read (n is 0) a cut sequence is
      // judged as it stands.
      if (n > 0 && at + length > text.size()) break;  // completed by the next block
      std::size_t end = at;
      if (nextUtf8(text, end) != ReplacementCharacter || text.substr(at, end - at) == "\xEF\xBF\xBD") return true;
      at = end;
    }
    if (n == 0) return false;
    kept = text.size() - at;
    buffer.erase(0, at);
  }
}

bool appendUtf8OrWindows1252(std::string_view bytes, std::string& out) {
  bool mixed = false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // The run of ASCII in one append.
    const std::size_t end = firstNonAscii(bytes, at);
    out.append(bytes.data() + at, end - at);
    at = end;
    if (at == bytes.size()) break;
    std::size_t after = at;
    if (nextUtf8(bytes, after) != ReplacementCharacter || bytes.substr(at, after - at) == "\xEF\xBF\xBD") {
      out.append(bytes.data() + at, after - at);
      at = after;
      continue;
    }
    // Only one byte is taken, however many nextUtf8 consumed, so no byte is lost: E2 82 41 becomes
    // U+00E2, U+201A and A.
    platform::appendUtf8(out, windows1252Char(static_cast<unsigned char>(bytes[at++])));
    mixed = true;
  }
  return mixed;
}

std::string_view LineDecoder::decode(std::string_view raw, bool& mixed) {
  mixed = false;
  // A line of pure ASCII is handed back without a copy, so the result may point into raw and lasts
  // no longer than raw does.
  if (firstNonAscii(raw, 0) == raw.size()) return raw;
  text_.clear();
  if (utf8_) {
    mixed = appendUtf8OrWindows1252(raw, text_);
  } else {
    text_ = windows1252ToUtf8(raw);
  }
  return text_;
}

}  // namespace markat::exchange

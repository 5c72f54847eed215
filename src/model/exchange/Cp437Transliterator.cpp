#include "model/exchange/Cp437Transliterator.h"

#include "model/exchange/ModuleTextTransform.h"
#include "model/exchange/Utf8.h"
#include "platform/Cp437.h"

namespace markat::exchange {
namespace {

// The bytes whose glyphs stand for themselves in a file: code page 437's non-ASCII
// characters, and the glyphs an export writes for 0x01-0x1F and 0x7F, so that those come
// back as they left. Not CR's and LF's: a record holding those makes its list read-only.
bool isGlyphByte(int byte) { return byte >= 0x7F || (byte >= 0x01 && byte < 0x20 && byte != '\r' && byte != '\n'); }

std::optional<std::uint8_t> recordByte(char32_t ch) {
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  for (int byte = 0x01; byte < 0x100; ++byte)
    if (isGlyphByte(byte) && platform::cp437ToUnicode(static_cast<std::uint8_t>(byte)) == ch) return static_cast<std::uint8_t>(byte);
  return std::nullopt;
}

// The code page 437 form of every character, '?' for those without one; false when any lacked one.
bool appendDirect(std::string_view utf8, std::string& out) {
  bool all = true;
  for (std::size_t at = 0; at < utf8.size();) {
    auto byte = recordByte(nextUtf8(utf8, at));
    all = all && byte.has_value();
    out += static_cast<char>(byte ? *byte : '?');
  }
  return all;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the word at text[at] ends: a word is a run of letters and non-ASCII characters,
// so that a Greek word is made Latin whole, its code page 437 letters (π, Σ) with it.
std::size_t wordEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && (isAsciiLetter(text[at]) || static_cast<unsigned char>(text[at]) >= 0x80)) ++at;
  return at;
}

}  // namespace

std::string Transliterator::characterToCp437(char32_t ch) {
  std::string utf8;
  platform::appendUtf8(utf8, ch);
  bool changed = false;
  return toCp437(utf8, changed);
}

Cp437Transliterator::Cp437Transliterator(std::unique_ptr<TextTransform> transform) : transform_(std::move(transform)) {}

std::string Cp437Transliterator::toCp437(std::string_view utf8, bool& changed, std::string_view languages) {
  std::string out;
  out.reserve(utf8.size());
  changed = false;
  // Only the words with a character that code page 437 lacks are made Latin; the rest
  // of the line stays as it is.
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t end = wordEnd(utf8, at);
    if (end == at) {
      out += utf8[at++];
      continue;
    }
    std::string_view word = utf8.substr(at, end - at);
    at = end;
    std::size_t mark = out.size();
    if (appendDirect(word, out)) continue;
    changed = true;
    if (failed_) continue;
    std::optional<std::string> latin = transform_->toLatin(word, languages);
    if (!latin) {
      failed_ = true;
      continue;
    }
    out.resize(mark);
    appendDirect(*latin, out);
  }
  return out;
}

std::optional<std::string> Cp437Transliterator::countryCode(std::string_view name, std::string_view languages) {
  if (failed_) return std::nullopt;
  auto key = std::pair{std::string(name), std::string(languages)};
  auto known = countries_.find(key);
  if (known == countries_.end()) known = countries_.emplace(std::move(key), transform_->countryCode(name, languages)).first;
  return known->second;
}

std::string Cp437Transliterator::problem() const { return failed_ ? transform_->problem() : std::string(); }

std::string Cp437Transliterator::keptCharacters() {
  std::string kept;
  for (int byte = 0x01; byte < 0x100; ++byte)
    if (isGlyphByte(byte)) platform::appendUtf8(kept, platform::cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  return kept;
}

std::unique_ptr<Transliterator> makeTransliterator() {
  return std::make_unique<Cp437Transliterator>(std::make_unique<ModuleTextTransform>(Cp437Transliterator::keptCharacters()));
}

}  // namespace markat::exchange

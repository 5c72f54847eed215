#include "model/exchange/Cp437Transliterator.h"

#include "model/exchange/ModuleTextTransform.h"
#include "model/exchange/Utf8.h"
#include "platform/Cp437.h"

namespace markat::exchange {
namespace {

// The code page 437 form of every character, '?' for those without one; false when any lacked one.
bool appendDirect(std::string_view utf8, std::string& out) {
  bool all = true;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t ch = nextUtf8(utf8, at);
    auto byte = platform::unicodeToCp437(ch);
    if (!byte || ch == ReplacementCharacter) all = false;
    out += static_cast<char>(byte ? *byte : '?');
  }
  return all;
}

}  // namespace

std::string Transliterator::characterToCp437(char32_t ch) {
  std::string utf8;
  platform::appendUtf8(utf8, ch);
  bool changed = false;
  return toCp437(utf8, changed);
}

Cp437Transliterator::Cp437Transliterator(std::unique_ptr<TextTransform> transform) : transform_(std::move(transform)) {}

std::string Cp437Transliterator::toCp437(std::string_view utf8, bool& changed) {
  std::string out;
  out.reserve(utf8.size());
  if (appendDirect(utf8, out)) {
    changed = false;
    return out;
  }
  changed = true;
  if (failed_) return out;
  std::optional<std::string> latin = transform_->toLatin(utf8);
  if (!latin) {
    failed_ = true;
    return out;
  }
  out.clear();
  appendDirect(*latin, out);
  return out;
}

std::string Cp437Transliterator::problem() const { return failed_ ? transform_->problem() : std::string(); }

std::string Cp437Transliterator::keptCharacters() {
  std::string kept;
  for (int byte = 0x80; byte < 0x100; ++byte) platform::appendUtf8(kept, platform::cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  return kept;
}

std::unique_ptr<Transliterator> makeTransliterator() {
  return std::make_unique<Cp437Transliterator>(std::make_unique<ModuleTextTransform>(Cp437Transliterator::keptCharacters()));
}

}  // namespace markat::exchange

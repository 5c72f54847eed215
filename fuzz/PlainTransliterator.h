#pragma once
// ICU stays out of the fuzzed code: characters outside code page 437 become '?', and no
// country is known by its name.
#include <optional>
#include <string>
#include <string_view>

#include "model/exchange/Transliterator.h"
#include "platform/Cp437.h"

namespace markat::fuzz {

class PlainTransliterator : public markat::exchange::Transliterator {
 public:
  using Transliterator::toCp437;
  std::string toCp437(std::string_view utf8, bool& changed, std::string_view) override {
    std::string out = markat::platform::toCp437(utf8);
    changed = out.find('?') != std::string::npos;
    return out;
  }
  std::optional<std::string> countryCode(std::string_view, std::string_view) override { return std::nullopt; }
};

}  // namespace markat::fuzz

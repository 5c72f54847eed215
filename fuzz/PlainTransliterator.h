#pragma once
// ICU stays out of the fuzzed code: characters outside code page 437 become '?'.
#include <string>
#include <string_view>

#include "model/exchange/Transliterator.h"
#include "platform/Cp437.h"

namespace markat::fuzz {

class PlainTransliterator : public markat::exchange::Transliterator {
 public:
  std::string toCp437(std::string_view utf8, bool& changed) override {
    std::string out = markat::platform::toCp437(utf8);
    changed = out.find('?') != std::string::npos;
    return out;
  }
};

}  // namespace markat::fuzz

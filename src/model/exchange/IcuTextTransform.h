#pragma once
// The Latin transform with ICU: Any-Latin for the whole text (so that a Greek or
// Cyrillic name becomes Latin as a whole), then Latin-ASCII for the letters outside the
// kept set. Lives in markat_translit.so and in the tests, never in the program itself.
#include <memory>
#include <string>
#include <vector>

#include <unicode/translit.h>

#include "model/exchange/TextTransform.h"

namespace markat::exchange {

class IcuTextTransform : public TextTransform {
 public:
  // nullptr with problem set when ICU lacks a transform.
  static std::unique_ptr<IcuTextTransform> create(std::string_view keptUtf8, std::string& problem);
  ~IcuTextTransform() override;
  std::optional<std::string> toLatin(std::string_view utf8) override;

 private:
  IcuTextTransform() = default;
  std::vector<std::unique_ptr<icu::Transliterator>> steps_;
};

}  // namespace markat::exchange

#pragma once
// The transliterator over a Latin transform: text already in code page 437 never
// reaches the transform, so plain addresses need no module at all.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/exchange/TextTransform.h"
#include "model/exchange/Transliterator.h"

namespace markat::exchange {

class Cp437Transliterator : public Transliterator {
 public:
  // transform: made with keptCharacters() as its kept set.
  explicit Cp437Transliterator(std::unique_ptr<TextTransform> transform);
  using Transliterator::toCp437;
  std::string toCp437(std::string_view utf8, bool& changed, std::string_view languages) override;
  std::optional<std::string> countryCode(std::string_view name, std::string_view languages) override;
  std::string problem() const override;

  // The characters that stand for record bytes as they are (code page 437's non-ASCII
  // characters and the glyphs of control bytes), as UTF-8: what the transform must keep.
  static std::string keptCharacters();

 private:
  std::unique_ptr<TextTransform> transform_;
  bool failed_ = false;
  // A book names the same few countries again and again; ICU is asked once for each.
  std::map<std::pair<std::string, std::string>, std::optional<std::string>> countries_;
};

// The transliterator the program uses: ICU from markat_translit.so, loaded on first need.
std::unique_ptr<Transliterator> makeTransliterator();

}  // namespace markat::exchange

#pragma once
// The step that turns text of any script into Latin letters (ICU, behind a module), and
// the country names that only ICU knows in every language.
#include <optional>
#include <string>
#include <string_view>

namespace markat::exchange {

class TextTransform {
 public:
  virtual ~TextTransform() = default;
  // utf8 with every letter in Latin script and every Latin letter outside the kept set
  // given when the transform was made reduced to ASCII; nullopt when it cannot run.
  // languages (BCP 47 tags such as "ru" or "und-BG", blank-separated, empty for none):
  // the romanisation of the first of them that has one.
  virtual std::optional<std::string> toLatin(std::string_view utf8, std::string_view languages) = 0;
  // The ISO 3166 code of the country that name names (as its alpha-3 code, or in English
  // or in one of languages: BCP 47 tags, blank-separated), case and accents aside;
  // nullopt when none does.
  virtual std::optional<std::string> countryCode(std::string_view name, std::string_view languages) = 0;
  // Why toLatin gave nullopt.
  virtual std::string problem() const { return {}; }
};

}  // namespace markat::exchange

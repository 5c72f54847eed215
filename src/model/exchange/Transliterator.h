#pragma once
// Text in any script as code page 437, for records and for typed characters.
#include <optional>
#include <string>
#include <string_view>

namespace markat::exchange {

class Transliterator {
 public:
  virtual ~Transliterator() = default;

  // utf8 as code page 437 bytes. Characters code page 437 has are kept as they are;
  // others become their Latin transliteration (which may be several characters, or
  // '?' when there is none). changed is set when any character was not kept. languages
  // (BCP 47 tags such as "ru", or "und-RU" for the country's, blank-separated, empty
  // for none): the romanisation of the first of them that has one.
  virtual std::string toCp437(std::string_view utf8, bool& changed, std::string_view languages) = 0;
  std::string toCp437(std::string_view utf8, bool& changed) { return toCp437(utf8, changed, {}); }

  // The ISO 3166 code of the country a name names (as its alpha-3 code, or in English or
  // in one of languages: blank-separated tags); nullopt when none does or the names
  // cannot be read.
  virtual std::optional<std::string> countryCode(std::string_view name, std::string_view languages) = 0;

  // One typed character, for the line editor.
  std::string characterToCp437(char32_t ch);

  // Why the transliteration is unavailable (non-cp437 characters then become '?'); empty while it works.
  virtual std::string problem() const { return {}; }
};

}  // namespace markat::exchange

#pragma once
// Text in any script as code page 437, for records and for typed characters.
#include <string>
#include <string_view>

namespace markat::exchange {

class Transliterator {
 public:
  virtual ~Transliterator() = default;

  // utf8 as code page 437 bytes. Characters code page 437 has are kept as they are;
  // others become their Latin transliteration (which may be several characters, or
  // '?' when there is none). changed is set when any character was not kept.
  virtual std::string toCp437(std::string_view utf8, bool& changed) = 0;

  // One typed character, for the line editor.
  std::string characterToCp437(char32_t ch);

  // Why the transliteration is unavailable (non-cp437 characters then become '?'); empty while it works.
  virtual std::string problem() const { return {}; }
};

}  // namespace markat::exchange

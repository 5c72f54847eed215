#pragma once
// The step that turns text of any script into Latin letters (ICU, behind a module).
#include <optional>
#include <string>
#include <string_view>

namespace markat::exchange {

class TextTransform {
 public:
  virtual ~TextTransform() = default;
  // utf8 with every letter in Latin script and every Latin letter outside the kept set
  // given when the transform was made reduced to ASCII; nullopt when it cannot run.
  virtual std::optional<std::string> toLatin(std::string_view utf8) = 0;
  // Why toLatin gave nullopt.
  virtual std::string problem() const { return {}; }
};

}  // namespace markat::exchange

#pragma once
// Turns the bytes a terminal sends into key presses with PC semantics: xterm/VT escape
// sequences, Alt as a leading ESC, control bytes, and UTF-8 text converted to code page 437.
// It knows nothing of time: the caller says when the escape delay has passed without
// another byte, which is what tells a lone Esc from the start of a sequence.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Key.h"

namespace markat::platform {

class KeyDecoder {
 public:
  // How long an ESC (or an unfinished sequence) waits for the rest of its bytes.
  static constexpr std::chrono::milliseconds EscDelay{25};

  // Takes bytes in the order they arrived; a sequence may be split across calls.
  void feed(std::string_view bytes);
  // The next complete key press, if the bytes held make one.
  std::optional<Key> next();
  // True when the bytes held are the unfinished start of something: a lone ESC, part of
  // an escape sequence or of a UTF-8 character. The caller waits up to EscDelay for more.
  bool waitingForMore() const;
  // The escape delay passed without another byte: what is held is taken as it stands.
  void timeout();
  // Forgets every byte and key held.
  void clear() {
    buffer_.clear();
    keys_.clear();
  }

 private:
  enum class Outcome { Key, Swallowed, Incomplete };
  struct Step {
    Outcome outcome;
    std::size_t length = 0;  // bytes consumed
    Key key{};
  };

  Step decodeOne(bool final) const;
  Step decodeEscape(bool final) const;
  Step decodeCsi(bool final) const;
  Step decodeSs3(bool final) const;
  Step decodeUtf8(bool final) const;
  // Decodes what the buffer holds; with final set, an unfinished tail is taken as it stands.
  void decode(bool final);

  std::string buffer_;     // bytes not yet decoded: the unfinished start of a key
  std::deque<Key> keys_;   // decoded, in order
};

}  // namespace markat::platform

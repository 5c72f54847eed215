/*
 * Checks and converts one option's text: control characters are refused in the UTF-8 bytes, then
 * the text is converted, then its length is tested.
 */
#include "program/commands/CommandText.h"

#include <algorithm>

#include "model/exchange/Cp437Transliterator.h"
#include "platform/LineEditor.h"
#include "program/commands/CommandArguments.h"

namespace markat::app {

std::string typedText(const std::string& utf8, std::string_view option) {
  // Where char is signed, the bytes of "é" (0xC3 0xA9) are negative; without the cast they would
  // count as below 0x20.
  const bool control =
      std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  if (control) throw UsageError(std::string(option) + " cannot hold control characters");
  bool changed = false;
  std::string text = exchange::makeTransliterator()->toCp437(utf8, changed);
  // Measured after conversion, since "é" is two bytes in UTF-8 but one in code page 437.
  if (text.size() > static_cast<std::size_t>(platform::MaxLineLength))
    throw UsageError(std::string(option) + " is longer than " + std::to_string(platform::MaxLineLength) + " characters");
  return text;
}

}  // namespace markat::app

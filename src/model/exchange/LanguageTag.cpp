/*
 * Checks a language tag subtag by subtag and rebuilds it with '-' between them, giving up with an
 * empty string at the first subtag that does not fit.
 */
#include "model/exchange/LanguageTag.h"

#include <algorithm>

#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isLetterOrDigit(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

}  // namespace

std::string languageTag(std::string_view text) {
  text = app::trimmedBlanks(text);
  std::string tag;
  // The <= gives a trailing separator one last empty subtag, so "en-" is refused; for "pt_BR" at
  // goes 0, 3, 6 and stops.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find_first_of("-_", at), text.size());
    const std::string_view subtag = text.substr(at, end - at);
    const bool first = at == 0;
    const bool fits = first ? subtag.size() >= 2 && subtag.size() <= 3 && std::all_of(subtag.begin(), subtag.end(), isLetter)
                            : !subtag.empty() && subtag.size() <= 8 && std::all_of(subtag.begin(), subtag.end(), isLetterOrDigit);
    if (!fits) return {};
    if (!first) tag += '-';
    tag += subtag;
    at = end + 1;
  }
  return tag;
}

}  // namespace markat::exchange

/*
 * Splits text into lines, appends the non-blank ones to the address and tallies those of a PO box
 * or extended part.
 */
#include "model/exchange/StreetLines.h"

#include "model/text/Blanks.h"

namespace markat::exchange {

void addStreetLines(PostalAddress& address, StreetPart part, std::string_view text) {
  const std::size_t before = address.streetLines.size();
  std::size_t start = 0;
  // Runs one step past the end so that a last line without a break is added too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
    std::string_view line = text.substr(start, i - start);
    // "A\r\nB" yields an empty piece between CR and LF, dropped here; kept lines retain their
    // outer blanks.
    if (!app::trimmedBlanks(line).empty()) address.streetLines.emplace_back(line);
    start = i + 1;
  }
  const std::size_t added = address.streetLines.size() - before;
  if (part == StreetPart::PoBox) address.poBoxLines += added;
  if (part == StreetPart::Extended) address.extendedLines += added;
}

}  // namespace markat::exchange

#pragma once
// QUOTED-PRINTABLE values of vCard 2.1: "=XX" is one byte, "=" at a line end joins lines.
#include <string>
#include <string_view>

namespace markat::exchange {

// Appends the decoded bytes to out. A malformed escape is kept as it stands.
void appendQuotedPrintable(std::string_view encoded, std::string& out);

}  // namespace markat::exchange

#pragma once
// The street lines of an address as the readers find them: a PO box, an extended address
// and street lines, each a text that may hold line breaks.
#include <string_view>

#include "model/exchange/Contact.h"

namespace markat::exchange {

enum class StreetPart { PoBox, Extended, Street };

// Adds the lines of text (apart at CR, LF or both; blank ones left out) to the address's
// street lines as that part. The parts are added in the order PO box, extended, street.
void addStreetLines(PostalAddress& address, StreetPart part, std::string_view text);

}  // namespace markat::exchange

#pragma once
// LDIF address-book exports (Thunderbird's, abook's): "dn:" records separated by blank
// lines, with folded lines, base64 "::" values and comments.
#include <string_view>

#include "model/exchange/ContactSink.h"
#include "model/exchange/LineReader.h"
#include "model/exchange/TextEncoding.h"

namespace markat::exchange {

// Whether the first line that is neither blank nor a comment starts an LDIF file.
bool startsLdif(std::string_view line);

// Names from cn, givenName, sn and o; a home address from Thunderbird's mozillaHome*
// attributes, another from its work attributes (street, l, st, postalCode, c) or abook's
// (streetaddress, locality, st, postalcode, countryname); and the lines of
// homePostalAddress and postalAddress (lines split at '$').
void readLdif(LineReader& lines, LineDecoder& decoder, ContactSink& sink);

}  // namespace markat::exchange

#pragma once
// vCard 2.1, 3.0 and 4.0: the name, organisation and postal addresses of every card.
#include <string_view>
#include <vector>

#include "model/exchange/Contact.h"

namespace markat::exchange {

// The cards of a vCard file, in order. bytes is the file without any UTF-16 coding
// (a UTF-8 byte-order mark is passed over); each value is read in its CHARSET, else as
// UTF-8 when it is valid UTF-8, else as windows-1252. Text outside BEGIN:VCARD ...
// END:VCARD and properties of nested cards are ignored; a card left open at the end of
// the file counts.
std::vector<Contact> readVCards(std::string_view bytes);

// Whether the text (after blank lines and a byte-order mark) starts a vCard.
bool looksLikeVCard(std::string_view bytes);

}  // namespace markat::exchange

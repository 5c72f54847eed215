#pragma once
// vCard 2.1, 3.0 and 4.0: the name, organisation and postal addresses of every card.
#include <string_view>
#include <vector>

#include "model/exchange/Contact.h"
#include "model/exchange/ContactSink.h"
#include "model/exchange/LineReader.h"
#include "model/exchange/TextEncoding.h"

namespace markat::exchange {

// The cards of a vCard file to sink, in order; each value is read in its CHARSET, else by
// the decoder. Text outside BEGIN:VCARD ... END:VCARD, properties of nested cards and
// empty cards are passed over; a card left open at the end of the file counts, and is
// noted.
void readVCards(LineReader& lines, LineDecoder& decoder, ContactSink& sink);

// The same for a whole file without any UTF-16 coding (a UTF-8 byte-order mark is passed
// over).
std::vector<Contact> readVCards(std::string_view bytes);

}  // namespace markat::exchange

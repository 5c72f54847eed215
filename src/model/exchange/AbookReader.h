#pragma once
// abook's own address book (~/.abook/addressbook): a "[format]" section, then one "[N]"
// section per contact of key=value lines.
#include <string_view>

#include "model/exchange/ContactSink.h"
#include "model/exchange/LineReader.h"
#include "model/exchange/TextEncoding.h"

namespace markat::exchange {

// Whether the first line that is neither blank nor a comment starts abook's file.
bool startsAbookFile(std::string_view line);

// The keys name, address, address2, city, state, zip and country of every contact; the
// others (email, phone, nick...) are passed over.
void readAbookFile(LineReader& lines, LineDecoder& decoder, ContactSink& sink);

}  // namespace markat::exchange

#pragma once
// A contact laid out as the five lines of a record.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/exchange/Contact.h"
#include "model/exchange/RecordLines.h"
#include "model/exchange/Transliterator.h"

namespace markat::exchange {

struct LaidOutRecord {
  RecordLines lines;  // code page 437, each padded to 30
  std::array<bool, 5> shortened{};
  std::array<bool, 5> transliterated{};
};

// Trimmed, with every run of blanks, tabs, line breaks and other control characters one
// blank; a no-break space stays inside the text and goes at its ends.
std::string cleanedText(std::string_view utf8);

// US, USA, U.S., U.S.A., United States, United States of America, in any case.
bool namesUnitedStates(std::string_view country);

// The address a record is made of: the most preferred, else the first home address,
// else the first; nullptr when the contact has none with a street, PO box, city,
// region or postcode.
const PostalAddress* chosenAddress(const Contact& contact);

// The contact's name as reports show it (UTF-8).
std::string contactName(const Contact& contact);

// The record lines: name, organisation, street lines, "LOCALITY REGION POSTCODE",
// country (not the United States). Past five lines the organisation goes first, then the
// last two street lines are joined with ", " until five remain. A line over 30 characters
// is cut, except the city line, whose locality is shortened to keep region and postcode
// whole. Five-column rows keep their lines, moved up past an empty line 1. nullopt for a
// contact without a postal address (or a five-column row of blanks).
std::optional<LaidOutRecord> layOutContact(const Contact& contact, Transliterator& transliterator);

}  // namespace markat::exchange

#pragma once
// A contact laid out as the five lines of a record.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/exchange/AddressFormat.h"
#include "model/exchange/Contact.h"
#include "model/exchange/RecordLines.h"
#include "model/exchange/Transliterator.h"

namespace markat::exchange {

struct LayoutRemark {
  std::string_view reason;  // what remarks alike share, e.g. "unknown country"
  std::string text;         // UTF-8, e.g. unknown country "Narnia": laid out as an address of US
};

struct LaidOutRecord {
  RecordLines lines;  // code page 437, each padded to 30
  std::array<bool, 5> shortened{};
  std::array<bool, 5> transliterated{};
  std::vector<LayoutRemark> remarks;  // what the report says of the layout
};

// Which of a contact's addresses a record is made of: the preferred one (else the first
// home one, else the first), or the first of a kind (else the preferred one).
enum class AddressChoice { Preferred, Home, Work };

struct LayoutOptions {
  // The sender's country (ISO 3166 alpha-2, one the address formats know): the country
  // of addresses that name none, and the one whose addresses get no country line.
  std::string senderCountry = "US";
  AddressChoice address = AddressChoice::Preferred;
};

// Trimmed, with every run of blanks, tabs, line breaks and other control characters one
// blank; a no-break space stays inside the text and goes at its ends.
std::string cleanedText(std::string_view utf8);

// US, USA, U.S., U.S.A., United States, United States of America, in any case.
bool namesUnitedStates(std::string_view country);

// The address a record is made of, as choice says; nullptr when the contact has none with
// a street, PO box, city, region or postcode.
const PostalAddress* chosenAddress(const Contact& contact, AddressChoice choice = AddressChoice::Preferred);

// The contact's name as reports show it (UTF-8).
std::string contactName(const Contact& contact);

// The record lines in the format of the address's country (an ISO code, or its name in
// English or in any language ICU knows, the file's first; an unknown one is laid out as the sender's, keeps
// its text as the last line and is remarked). An address outside the sender's country
// ends with that country's English name; a domestic one gets it too when its last line
// would end in 5 or 9 digits, which only an address the USPS delivers may end in (its
// ZIP). A place the sender's post serves as one of its regions (Puerto Rico, Guam and the
// other places the USPS serves by ZIP, from a US sender) is laid out as the sender's
// domestic mail, from its fields, with its code as the region; such a place has its code
// as the region from abroad too. The address's
// own formatted text is taken as it stands when its lines fit (not when it is only its
// fields a line each, the locality apart from the postcode that the format joins), its
// country line by the same rule. The company goes only with a work address (or the one address of a contact
// that does not say what it is, or a contact without a name); a contact that is its
// company (X-ABShowAs:COMPANY, or no name parts and an ORG equal to FN) has it once, as
// its name. A name or address the PC character set lacks takes the Latin form the file
// gives (ALTID, phonetic fields for a name) first, else is romanised in the language the
// file gives for it, else in its country's. Past five lines the PO box goes when there is
// a street, then the street's third line, then the company (each remarked), then the last
// two street lines are joined with ", ", then the last two lines before the country. Long
// lines are fitted as fitLines does, a locality giving way to the rest of its line.
// Five-column rows keep their lines, moved up past an empty line 1. nullopt for a
// contact without a postal address (or a five-column row of blanks).
std::optional<LaidOutRecord> layOutContact(const Contact& contact, Transliterator& transliterator,
                                           const LayoutOptions& options = {});

}  // namespace markat::exchange

#pragma once
// A contact as read from a vCard or CSV file, before it is laid out as a record.
// Every text is UTF-8 as the file had it (not yet trimmed or transliterated).
#include <cstddef>
#include <string>
#include <vector>

namespace markat::exchange {

struct PostalAddress {
  // PO box, extended address, then each line of the street, in that order.
  std::vector<std::string> streetLines;
  // How many of streetLines, from the first, hold the PO box, and how many after those
  // the extended address.
  std::size_t poBoxLines = 0;
  std::size_t extendedLines = 0;
  // The whole address as the file formats it (vCard LABEL, Google's "Address 1 -
  // Formatted", LDIF's postalAddress), lines apart by '\n'; empty when it gives none.
  std::string formatted;
  std::string locality;
  std::string region;
  std::string postcode;
  std::string country;
  // 1 is the most preferred (PREF=1, TYPE=pref); 0 when the file names no preference.
  int preference = 0;
  // What the file calls the address; neither when it does not say.
  bool home = false;
  bool work = false;
  // vCard 4.0's ALTID: the alternative forms of one address share it (empty for none).
  std::string altId;
  // The language of its text as the file gives it (a BCP 47 tag), empty when it does not.
  std::string language;
};

struct Contact {
  std::string fullName;  // vCard FN, or a CSV full-name or display-name column
  std::string prefix;
  std::string given;
  std::string middle;
  std::string family;
  std::string suffix;
  std::string organisation;
  // The language of the name, or of the contact, as the file gives it (a BCP 47 tag);
  // empty when it does not.
  std::string language;
  // The card stands for the company (X-ABShowAs:COMPANY).
  bool isCompany = false;
  // The Latin forms of the name the file gives: a vCard 4.0 ALTID alternative in Latin
  // script, and phonetic fields (X-PHONETIC-*, Google's "Phonetic ... Name"), Latin or kana.
  std::string latinName;
  std::string phoneticGiven;
  std::string phoneticMiddle;
  std::string phoneticFamily;
  std::vector<PostalAddress> addresses;
  // The Latin-script alternatives (ALTID) of addresses, each with the altId of the one it
  // is a form of; not addresses of their own.
  std::vector<PostalAddress> latinAddresses;
  // A row of a five-column file: the five lines as they are; empty for any other contact
  // (a vector, not an optional array, keeps every contact of a large file small).
  std::vector<std::string> fixedLines;
};

// A card or row with nothing in it: no name, organisation, address or line.
inline bool isEmptyContact(const Contact& c) {
  return c.fullName.empty() && c.prefix.empty() && c.given.empty() && c.middle.empty() && c.family.empty() &&
         c.suffix.empty() && c.organisation.empty() && c.addresses.empty() && c.fixedLines.empty();
}

}  // namespace markat::exchange

#pragma once
// A contact as read from a vCard or CSV file, before it is laid out as a record.
// Every text is UTF-8 as the file had it (not yet trimmed or transliterated).
#include <string>
#include <vector>

namespace markat::exchange {

struct PostalAddress {
  // PO box, extended address, then each line of the street, in that order.
  std::vector<std::string> streetLines;
  std::string locality;
  std::string region;
  std::string postcode;
  std::string country;
  // 1 is the most preferred (PREF=1, TYPE=pref); 0 when the file names no preference.
  int preference = 0;
  // What the file calls the address; neither when it does not say.
  bool home = false;
  bool work = false;
};

struct Contact {
  std::string fullName;  // vCard FN, or a CSV full-name or display-name column
  std::string prefix;
  std::string given;
  std::string middle;
  std::string family;
  std::string suffix;
  std::string organisation;
  std::vector<PostalAddress> addresses;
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

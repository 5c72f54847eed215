#include "model/exchange/CsvColumns.h"

#include <array>

#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

struct Entry {
  std::string_view header;  // '#' stands for the number of a numbered address ("Address 2 - City")
  CsvField field;
  std::string_view slot;
};

using F = CsvField;

// Google Contacts (older and current layout), Outlook, Thunderbird, and Apple Contacts
// opened in a spreadsheet through a vCard converter (First, Last, Company, Home Street,
// Home City, Home State, Home ZIP, Home Country and the same for Work).
constexpr std::array kColumns = {
    Entry{"Name", F::FullName, ""},  // Google, older
    Entry{"Display Name", F::FullName, ""},  // Thunderbird
    Entry{"Full Name", F::FullName, ""},
    Entry{"First Name", F::First, ""},
    Entry{"Given Name", F::First, ""},
    Entry{"First", F::First, ""},
    Entry{"Middle Name", F::Middle, ""},
    Entry{"Additional Name", F::Middle, ""},
    Entry{"Middle", F::Middle, ""},
    Entry{"Last Name", F::Last, ""},
    Entry{"Family Name", F::Last, ""},
    Entry{"Last", F::Last, ""},
    Entry{"Company", F::Organisation, ""},  // Outlook, Apple
    Entry{"Organization", F::Organisation, ""},  // Thunderbird
    Entry{"Organization 1 - Name", F::Organisation, ""},  // Google, older
    Entry{"Organization Name", F::Organisation, ""},  // Google, current

    // Google: "Address 1 - Type" (older) or "- Label" (current) holds Home, Work, Other.
    Entry{"Address # - Type", F::AddressKind, "address"},
    Entry{"Address # - Label", F::AddressKind, "address"},
    Entry{"Address # - Formatted", F::Formatted, "address"},
    Entry{"Address # - PO Box", F::PoBox, "address"},
    Entry{"Address # - Extended Address", F::Extended, "address"},
    Entry{"Address # - Street", F::Street, "address"},
    Entry{"Address # - City", F::Locality, "address"},
    Entry{"Address # - Region", F::Region, "address"},
    Entry{"Address # - Postal Code", F::Postcode, "address"},
    Entry{"Address # - Country", F::Country, "address"},

    // Outlook
    Entry{"Home Address PO Box", F::PoBox, "home"},
    Entry{"Home Street", F::Street, "home"},
    Entry{"Home Street 2", F::Street, "home"},
    Entry{"Home Street 3", F::Street, "home"},
    Entry{"Home City", F::Locality, "home"},
    Entry{"Home State", F::Region, "home"},
    Entry{"Home Postal Code", F::Postcode, "home"},
    Entry{"Home Country/Region", F::Country, "home"},
    Entry{"Business Address PO Box", F::PoBox, "work"},
    Entry{"Business Street", F::Street, "work"},
    Entry{"Business Street 2", F::Street, "work"},
    Entry{"Business Street 3", F::Street, "work"},
    Entry{"Business City", F::Locality, "work"},
    Entry{"Business State", F::Region, "work"},
    Entry{"Business Postal Code", F::Postcode, "work"},
    Entry{"Business Country/Region", F::Country, "work"},
    Entry{"Other Address PO Box", F::PoBox, "other"},
    Entry{"Other Street", F::Street, "other"},
    Entry{"Other Street 2", F::Street, "other"},
    Entry{"Other Street 3", F::Street, "other"},
    Entry{"Other City", F::Locality, "other"},
    Entry{"Other State", F::Region, "other"},
    Entry{"Other Postal Code", F::Postcode, "other"},
    Entry{"Other Country/Region", F::Country, "other"},

    // Thunderbird (Home City, Home State are shared with Outlook above)
    Entry{"Home Address", F::Street, "home"},
    Entry{"Home Address 2", F::Street, "home"},
    Entry{"Home ZipCode", F::Postcode, "home"},
    Entry{"Home Country", F::Country, "home"},
    Entry{"Work Address", F::Street, "work"},
    Entry{"Work Address 2", F::Street, "work"},
    Entry{"Work City", F::Locality, "work"},
    Entry{"Work State", F::Region, "work"},
    Entry{"Work ZipCode", F::Postcode, "work"},
    Entry{"Work Country", F::Country, "work"},

    // Apple Contacts through a spreadsheet
    Entry{"Home ZIP", F::Postcode, "home"},
    Entry{"Work Street", F::Street, "work"},
    Entry{"Work ZIP", F::Postcode, "work"},
};

// Whether header matches pattern; number receives the digits that '#' stood for.
bool matches(std::string_view pattern, std::string_view header, std::string& number) {
  std::size_t h = 0;
  for (char p : pattern) {
    if (p == '#') {
      std::size_t start = h;
      while (h < header.size() && header[h] >= '0' && header[h] <= '9') ++h;
      if (h == start) return false;
      number = header.substr(start, h - start);
    } else if (h >= header.size() || app::lowerAscii(header[h++]) != app::lowerAscii(p)) {
      return false;
    }
  }
  return h == header.size();
}

}  // namespace

std::optional<CsvColumn> csvColumnNamed(std::string_view header) {
  header = app::trimmedOf(header, " \t\"");  // blanks, and quotes left by a sloppy writer
  std::string number;
  for (const Entry& entry : kColumns) {
    if (!matches(entry.header, header, number)) continue;
    std::string slot(entry.slot);
    if (entry.header.find('#') != std::string_view::npos) slot += number;
    return CsvColumn{entry.field, slot, entry.slot == "home"};
  }
  return std::nullopt;
}

}  // namespace markat::exchange

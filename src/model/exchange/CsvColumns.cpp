/*
 * Turns the words over a CSV file's columns, or the words of a --columns list, into one role for
 * each column. A header cell is folded to a bare lower-case key and compared with two tables, the
 * address books' own names before the plain spreadsheet words; the entry found gives a field and
 * the slot of the address it belongs to. Words with two meanings are settled in a second pass,
 * when all the cells have been seen. A list is matched against a table of its own, without that
 * folding. Either result has one entry per cell or word, in order, so an index in it is the index
 * of a column.
 */
#include "model/exchange/CsvColumns.h"

#include <array>

#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

// How a word that means different things beside different columns is settled.
enum class Depends { No, FamilyBesideFirst, GivenBesideFamily };

// One known header word. It is folded before it is compared, so it can be written here as people
// write it: "Zip Code" also covers "ZIP-Code" and "zipcode".
struct Entry {
  std::string_view header;  // '#' stands for the number of a numbered address ("Address 2 - City")
  // For a word with a Depends other than No, the meaning it has when no column beside it decides;
  // csvHeaderColumns may replace it.
  CsvField field;
  // The address the column is part of, empty for what belongs to the contact itself. A '#' word
  // gets its number added: "address" becomes "address2".
  std::string_view slot;
  Depends depends = Depends::No;
};

using F = CsvField;

// Google Contacts (older and current layout), Outlook, Thunderbird, and Apple Contacts
// opened in a spreadsheet through a vCard converter (First, Last, Company, Home Street,
// Home City, Home State, Home ZIP, Home Country and the same for Work).
constexpr std::array kExporterColumns = {
    Entry{"Display Name", F::FullName, ""},  // Thunderbird
    Entry{"Additional Name", F::Middle, ""},  // Google
    Entry{"Phonetic First Name", F::PhoneticFirst, ""},  // Google
    Entry{"Phonetic Middle Name", F::PhoneticMiddle, ""},
    Entry{"Phonetic Last Name", F::PhoneticLast, ""},
    Entry{"Given Name Yomi", F::PhoneticFirst, ""},  // Google, older
    Entry{"Additional Name Yomi", F::PhoneticMiddle, ""},
    Entry{"Family Name Yomi", F::PhoneticLast, ""},
    Entry{"Language", F::Language, ""},  // Google, older; Outlook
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

// The words of a plain spreadsheet's header, in the languages of its users. Words may be
// added; a word here keeps its meaning.
constexpr std::array kRoleWords = {
    Entry{"Name", F::FullName, "", Depends::FamilyBesideFirst},
    Entry{"Nom", F::FullName, "", Depends::FamilyBesideFirst},
    Entry{"Nome", F::FullName, "", Depends::GivenBesideFamily},
    Entry{"Nombre", F::FullName, "", Depends::GivenBesideFamily},
    Entry{"Full Name", F::FullName, ""},
    Entry{"Nom complet", F::FullName, ""},
    Entry{"Nombre completo", F::FullName, ""},
    Entry{"Nome completo", F::FullName, ""},
    Entry{"Volledige naam", F::FullName, ""},
    Entry{"Vollständiger Name", F::FullName, ""},

    Entry{"First Name", F::First, ""},
    Entry{"Given Name", F::First, ""},
    Entry{"First", F::First, ""},
    Entry{"Vorname", F::First, ""},
    Entry{"Prénom", F::First, ""},
    Entry{"Voornaam", F::First, ""},

    Entry{"Middle Name", F::Middle, ""},
    Entry{"Middle", F::Middle, ""},
    Entry{"Second prénom", F::Middle, ""},

    Entry{"Last Name", F::Last, ""},
    Entry{"Surname", F::Last, ""},
    Entry{"Family Name", F::Last, ""},
    Entry{"Last", F::Last, ""},
    Entry{"Nachname", F::Last, ""},
    Entry{"Familienname", F::Last, ""},
    Entry{"Apellido", F::Last, ""},
    Entry{"Apellidos", F::Last, ""},
    Entry{"Cognome", F::Last, ""},
    Entry{"Sobrenome", F::Last, ""},
    Entry{"Achternaam", F::Last, ""},

    Entry{"Title", F::Prefix, ""},
    Entry{"Prefix", F::Prefix, ""},
    Entry{"Anrede", F::Prefix, ""},
    Entry{"Titre", F::Prefix, ""},
    Entry{"Suffix", F::Suffix, ""},

    Entry{"Company", F::Organisation, ""},
    Entry{"Organization", F::Organisation, ""},
    Entry{"Organisation", F::Organisation, ""},
    Entry{"Firma", F::Organisation, ""},
    Entry{"Unternehmen", F::Organisation, ""},
    Entry{"Société", F::Organisation, ""},
    Entry{"Entreprise", F::Organisation, ""},
    Entry{"Empresa", F::Organisation, ""},
    Entry{"Azienda", F::Organisation, ""},
    Entry{"Bedrijf", F::Organisation, ""},

    Entry{"Address", F::Street, "main"},
    Entry{"Address 1", F::Street, "main"},
    Entry{"Address 2", F::Street, "main"},
    Entry{"Address 3", F::Street, "main"},
    Entry{"Address Line 1", F::Street, "main"},
    Entry{"Address Line 2", F::Street, "main"},
    Entry{"Address Line 3", F::Street, "main"},
    Entry{"Street", F::Street, "main"},
    Entry{"Street 1", F::Street, "main"},
    Entry{"Street 2", F::Street, "main"},
    Entry{"Street 3", F::Street, "main"},
    Entry{"Straße", F::Street, "main"},
    Entry{"Strasse", F::Street, "main"},
    Entry{"Adresse", F::Street, "main"},
    Entry{"Rue", F::Street, "main"},
    Entry{"Dirección", F::Street, "main"},
    Entry{"Calle", F::Street, "main"},
    Entry{"Indirizzo", F::Street, "main"},
    Entry{"Via", F::Street, "main"},
    Entry{"Straat", F::Street, "main"},
    Entry{"Adres", F::Street, "main"},
    Entry{"Rua", F::Street, "main"},
    Entry{"Endereço", F::Street, "main"},
    Entry{"Morada", F::Street, "main"},

    Entry{"PO Box", F::PoBox, "main"},
    Entry{"Postfach", F::PoBox, "main"},
    Entry{"Boîte postale", F::PoBox, "main"},
    Entry{"Apartado", F::PoBox, "main"},
    Entry{"Casella postale", F::PoBox, "main"},

    Entry{"City", F::Locality, "main"},
    Entry{"Town", F::Locality, "main"},
    Entry{"Locality", F::Locality, "main"},
    Entry{"Ort", F::Locality, "main"},
    Entry{"Stadt", F::Locality, "main"},
    Entry{"Wohnort", F::Locality, "main"},
    Entry{"Ville", F::Locality, "main"},
    Entry{"Ciudad", F::Locality, "main"},
    Entry{"Localidad", F::Locality, "main"},
    Entry{"Città", F::Locality, "main"},
    Entry{"Comune", F::Locality, "main"},
    Entry{"Plaats", F::Locality, "main"},
    Entry{"Woonplaats", F::Locality, "main"},
    Entry{"Cidade", F::Locality, "main"},

    Entry{"State", F::Region, "main"},
    Entry{"Province", F::Region, "main"},
    Entry{"Region", F::Region, "main"},
    Entry{"County", F::Region, "main"},
    Entry{"Bundesland", F::Region, "main"},
    Entry{"Kanton", F::Region, "main"},
    Entry{"Région", F::Region, "main"},
    Entry{"Département", F::Region, "main"},
    Entry{"Provincia", F::Region, "main"},
    Entry{"Estado", F::Region, "main"},
    Entry{"Provincie", F::Region, "main"},

    Entry{"ZIP", F::Postcode, "main"},
    Entry{"Zip Code", F::Postcode, "main"},
    Entry{"Postcode", F::Postcode, "main"},
    Entry{"Postal Code", F::Postcode, "main"},
    Entry{"Post Code", F::Postcode, "main"},
    Entry{"PLZ", F::Postcode, "main"},
    Entry{"Postleitzahl", F::Postcode, "main"},
    Entry{"Code postal", F::Postcode, "main"},
    Entry{"CP", F::Postcode, "main"},
    Entry{"Código postal", F::Postcode, "main"},
    Entry{"CAP", F::Postcode, "main"},
    Entry{"CEP", F::Postcode, "main"},

    Entry{"Country", F::Country, "main"},
    Entry{"Country/Region", F::Country, "main"},
    Entry{"Land", F::Country, "main"},
    Entry{"Staat", F::Country, "main"},
    Entry{"Pays", F::Country, "main"},
    Entry{"País", F::Country, "main"},
    Entry{"Paese", F::Country, "main"},
    Entry{"Nazione", F::Country, "main"},
    Entry{"Land/Regio", F::Country, "main"},
};

// The words of --columns.
struct ListWord {
  // Compared in any ASCII case but otherwise as written: "Street2" is found, "street 2" is not.
  std::string_view word;
  CsvField field;
  std::string_view slot;
};

// street, street2 and street3 have one role and one slot, so the lines of a street follow the
// order of the columns, not the numbers. A word may stand here only once: the search in
// csvColumnList runs to the end of the table and would keep the last of two.
constexpr std::array kListWords = {
    ListWord{"name", F::FullName, ""},     ListWord{"first", F::First, ""},
    ListWord{"middle", F::Middle, ""},     ListWord{"last", F::Last, ""},
    ListWord{"prefix", F::Prefix, ""},     ListWord{"suffix", F::Suffix, ""},
    ListWord{"company", F::Organisation, ""}, ListWord{"street", F::Street, "main"},
    ListWord{"street2", F::Street, "main"}, ListWord{"street3", F::Street, "main"},
    ListWord{"pobox", F::PoBox, "main"},   ListWord{"city", F::Locality, "main"},
    ListWord{"region", F::Region, "main"}, ListWord{"state", F::Region, "main"},
    ListWord{"postcode", F::Postcode, "main"}, ListWord{"zip", F::Postcode, "main"},
    ListWord{"country", F::Country, "main"},
};

// A header word as it is compared: lower case (ASCII and the accented capitals of
// Latin-1), without blanks, dots, hyphens, underscores, and quotes left by a sloppy writer.
std::string folded(std::string_view text) {
  // "Address 2 - City" becomes "address2city", and "PRÉNOM" and "Prénom" both become "prénom". '#'
  // and '/' pass through, so a pattern keeps its placeholder.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '.' || c == '-' || c == '_' || c == '"') continue;
    // U+00C0 to U+00DE but U+00D7 (the multiplication sign) are capitals 0x20 below their small letter.
    if (c == '\xC3' && i + 1 < text.size()) {
      // Read as unsigned, since a negative char would fail the range test below. É is C3 89, and
      // 0x89 + 0x20 = 0xA9 makes it é; ß, C3 9F, lies past the range and stays.
      auto next = static_cast<unsigned char>(text[i + 1]);
      out += c;
      out += static_cast<char>(next >= 0x80 && next <= 0x9E && next != 0x97 ? next + 0x20 : next);
      ++i;
      continue;
    }
    out += app::lowerAscii(c);
  }
  return out;
}

// Whether the folded header matches the folded pattern; number receives the digits that
// '#' stood for.
bool matches(std::string_view pattern, std::string_view header, std::string& number) {
  // The next byte of the header still to be matched.
  std::size_t h = 0;
  for (char p : pattern) {
    if (p == '#') {
      // The whole run of digits is taken: "address12city" gives 12 for the pattern "address#city".
      std::size_t start = h;
      while (h < header.size() && header[h] >= '0' && header[h] <= '9') ++h;
      // '#' needs at least one digit, so "Address - City" is no numbered address.
      if (h == start) return false;
      // Set even when the rest of the pattern then fails: "address1" leaves 1 behind after it was
      // tried against "address#type". The number therefore counts only with an entry whose word
      // has a '#'.
      number = header.substr(start, h - start);
    } else if (h >= header.size() || header[h++] != p) {
      return false;
    }
  }
  // The header must be used up as well, or the pattern "city" would take the header "citycode".
  return h == header.size();
}

// Only the slots "home" and "work" tell the kind of their address. For one like "address1" it
// comes from the cells of an AddressKind column, row by row.
CsvColumn columnOf(CsvField field, std::string_view slot) {
  return CsvColumn{field, std::string(slot), slot == "home", slot == "work"};
}

// The first entry that matches wins, so an earlier word hides a later one with the same folded
// form. The pointer leads into the table passed in, which must outlive it; both tables used here
// are constants.
template <typename Table>
const Entry* entryIn(const Table& table, const std::string& header, std::string& number) {
  for (const Entry& entry : table)
    if (matches(folded(entry.header), header, number)) return &entry;
  return nullptr;
}

const Entry* entryNamed(std::string_view header, std::string& number) {
  const std::string key = folded(header);
  // A cell of nothing but blanks, dots, hyphens, underscores or quotes names no column.
  if (key.empty()) return nullptr;
  // "Address 1 - City" is found among the exporters' names. "Address 1" alone fits none of the
  // numbered patterns there and goes on to the street words.
  const Entry* entry = entryIn(kExporterColumns, key, number);
  return entry ? entry : entryIn(kRoleWords, key, number);
}

CsvColumn columnOf(const Entry& entry, const std::string& number) {
  std::string slot(entry.slot);
  // The number keeps the addresses of one row apart: all columns of the second share "address2",
  // and without it their cells would run together with those of the first.
  if (entry.header.find('#') != std::string_view::npos) slot += number;
  return columnOf(entry.field, slot);
}

}  // namespace

std::optional<CsvColumns> csvHeaderColumns(const std::vector<std::string>& cells) {
  CsvColumns columns;
  // Grows in step with columns, one entry per cell, so that depends[i] speaks of columns[i].
  std::vector<Depends> depends;
  // Counts recognised columns, not different roles. One alone is not enough, as a row of data may
  // happen to hold a word such as "Via".
  int known = 0;
  bool first = false, family = false;
  for (const std::string& cell : cells) {
    std::string number;
    const Entry* entry = entryNamed(cell, number);
    depends.push_back(entry ? entry->depends : Depends::No);
    if (!entry) {
      // A column that is not read keeps its place as nullopt; leaving it out would shift the roles
      // of the columns after it.
      columns.emplace_back();
      continue;
    }
    ++known;
    columns.push_back(columnOf(*entry, number));
    // Only words with a single meaning count as evidence, so "Name" beside "Nome" settles neither
    // and both stay full names.
    first = first || (entry->depends == Depends::No && entry->field == F::First);
    family = family || (entry->depends == Depends::No && entry->field == F::Last);
  }
  if (known < 2) return std::nullopt;
  // This waits until all cells are known, because the deciding column may stand further right. In
  // "Name, Vorname, Ort" the second makes the first a family name; with "Nachname" there too,
  // "Name" stays the full name. "Nome, Cognome" makes "Nome" the first name, while "Nome, Via"
  // leaves it the full name. columns[i] has a value wherever depends[i] is not No, since only a
  // recognised word sets that.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (depends[i] == Depends::FamilyBesideFirst && first && !family) columns[i]->field = F::Last;
    if (depends[i] == Depends::GivenBesideFamily && family && !first) columns[i]->field = F::First;
  }
  return columns;
}

bool namesAddressColumns(const CsvColumns& columns) {
  // A slot marks a column of an address, but a kind column says only what the address is called:
  // "Name" with "Address 1 - Type" gives false.
  for (const std::optional<CsvColumn>& column : columns)
    if (column && !column->slot.empty() && column->field != F::AddressKind) return true;
  return false;
}

// Unlike a header, a list may be a single word. An empty piece, as in "name,,city", is no word and
// fails with unknown empty, so a caller must test the result and not unknown.
std::optional<CsvColumns> csvColumnList(std::string_view list, std::string& unknown) {
  CsvColumns columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    // The last word has no comma after it and runs to the end of the list. Blanks around a word
    // are dropped: "name, city" is two words.
    const std::string_view word = app::trimmedBlanks(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (word == "-") {
      columns.emplace_back();
    } else {
      const ListWord* found = nullptr;
      for (const ListWord& w : kListWords)
        if (app::equalsIgnoringAsciiCase(word, w.word)) found = &w;
      if (!found) {
        unknown = std::string(word);
        return std::nullopt;
      }
      columns.push_back(columnOf(found->field, found->slot));
    }
    // Tested after the word was added, so that the last one counts. A comma at the end starts one
    // more piece, an empty one, and the list is refused.
    if (comma == std::string_view::npos) return columns;
    start = comma + 1;
  }
}

}  // namespace markat::exchange

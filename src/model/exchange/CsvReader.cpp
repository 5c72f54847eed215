#include "model/exchange/CsvReader.h"

#include <csv.h>

#include <optional>
#include <string>

#include "model/exchange/CsvColumns.h"
#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

using app::equalsIgnoringAsciiCase;
using app::trimmedBlanks;

void appendLines(std::string_view text, std::vector<std::string>& lines) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
    std::string_view line = text.substr(start, i - start);
    if (!trimmedBlanks(line).empty()) lines.emplace_back(line);
    start = i + 1;
  }
}

// The cells of one address while a row is read.
struct SlotValues {
  std::string name;
  bool home = false;
  std::string kind, formatted, poBox, extended, locality, region, postcode, country;
  std::vector<std::string> streets;
  bool any = false;
};

class RowCollector {
 public:
  void cell(std::string_view text) {
    if (cells_ == row_.size()) row_.emplace_back();
    row_[cells_++].assign(text);
  }

  void endRow() {
    std::size_t n = cells_;
    cells_ = 0;
    if (!result_.problem.empty()) return;
    if (rows_++ == 0) return header(n);
    if (fixed_) return fixedRow(n);
    layoutRow(n);
  }

  CsvContacts take() { return std::move(result_); }

 private:
  void header(std::size_t n) {
    static constexpr std::string_view kLineHeader[] = {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5"};
    bool lineHeader = n == 5;
    for (std::size_t i = 0; i < n && lineHeader; ++i) lineHeader = equalsIgnoringAsciiCase(trimmedBlanks(row_[i]), kLineHeader[i]);
    if (lineHeader) {
      fixed_ = true;
      return;
    }
    int known = 0;
    for (std::size_t i = 0; i < n; ++i) {
      columns_.push_back(csvColumnNamed(row_[i]));
      if (!columns_.back()) continue;
      ++known;
      if (columns_.back()->slot.empty()) continue;
      slotIndex_.push_back(slotFor(*columns_.back()));
    }
    if (known >= 2) return;
    // Without a header, only the five columns of a record: text of another shape is no
    // address list to take line by line.
    if (n == 5) {
      fixed_ = true;
      columns_.clear();
      return fixedRow(n);
    }
    result_.problem = "its first row is neither the header of a known address book nor five columns";
  }

  int slotFor(const CsvColumn& column) {
    for (std::size_t s = 0; s < slots_.size(); ++s)
      if (slots_[s].name == column.slot) return static_cast<int>(s);
    SlotValues& slot = slots_.emplace_back();
    slot.name = column.slot;
    slot.home = column.homeSlot;
    return static_cast<int>(slots_.size() - 1);
  }

  void fixedRow(std::size_t n) {
    Contact contact;
    contact.fixedLines.resize(5);
    for (std::size_t i = 0; i < 5 && i < n; ++i) contact.fixedLines[i] = row_[i];
    result_.contacts.push_back(std::move(contact));
  }

  void layoutRow(std::size_t n) {
    Contact contact;
    for (SlotValues& slot : slots_) {
      slot.kind.clear(), slot.formatted.clear(), slot.poBox.clear(), slot.extended.clear();
      slot.locality.clear(), slot.region.clear(), slot.postcode.clear(), slot.country.clear();
      slot.streets.clear();
      slot.any = false;
    }
    std::size_t slotColumn = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (!columns_[i]) continue;
      const CsvColumn& column = *columns_[i];
      SlotValues* slot = column.slot.empty() ? nullptr : &slots_[slotIndex_[slotColumn++]];
      if (i >= n || trimmedBlanks(row_[i]).empty()) continue;
      const std::string& text = row_[i];
      if (slot && column.field != CsvField::AddressKind) slot->any = true;
      switch (column.field) {
        case CsvField::FullName: contact.fullName = text; break;
        case CsvField::First: contact.given = text; break;
        case CsvField::Middle: contact.middle = text; break;
        case CsvField::Last: contact.family = text; break;
        case CsvField::Organisation: contact.organisation = text; break;
        case CsvField::AddressKind: slot->kind = text; break;
        case CsvField::Formatted: slot->formatted = text; break;
        case CsvField::PoBox: slot->poBox = text; break;
        case CsvField::Extended: slot->extended = text; break;
        case CsvField::Street: slot->streets.push_back(text); break;
        case CsvField::Locality: slot->locality = text; break;
        case CsvField::Region: slot->region = text; break;
        case CsvField::Postcode: slot->postcode = text; break;
        case CsvField::Country: slot->country = text; break;
      }
    }
    for (const SlotValues& slot : slots_)
      if (slot.any) contact.addresses.push_back(addressOf(slot));
    result_.contacts.push_back(std::move(contact));
  }

  static PostalAddress addressOf(const SlotValues& slot) {
    PostalAddress address;
    appendLines(slot.poBox, address.streetLines);
    appendLines(slot.extended, address.streetLines);
    for (const std::string& street : slot.streets) appendLines(street, address.streetLines);
    address.locality = slot.locality;
    address.region = slot.region;
    address.postcode = slot.postcode;
    address.country = slot.country;
    // Only the whole address in one cell: its lines are the address.
    if (address.streetLines.empty() && address.locality.empty() && address.region.empty() && address.postcode.empty())
      appendLines(slot.formatted, address.streetLines);
    std::string_view kind = trimmedBlanks(slot.kind);
    if (kind.substr(0, 1) == "*") {  // Google marks the primary value with "* "
      address.preference = 1;
      kind = trimmedBlanks(kind.substr(1));
    }
    address.home = slot.home || equalsIgnoringAsciiCase(kind, "home");
    return address;
  }

  std::vector<std::string> row_;
  std::size_t cells_ = 0;
  std::size_t rows_ = 0;
  bool fixed_ = false;
  std::vector<std::optional<CsvColumn>> columns_;
  std::vector<int> slotIndex_;  // the slot of each address column, in column order
  std::vector<SlotValues> slots_;
  CsvContacts result_;
};

void onCell(void* text, std::size_t length, void* collector) {
  static_cast<RowCollector*>(collector)->cell(std::string_view(static_cast<const char*>(text), text ? length : 0));
}

void onRowEnd(int, void* collector) { static_cast<RowCollector*>(collector)->endRow(); }

// Blanks around unquoted cells belong to the cell: five-column rows are taken as they are.
int noSpace(unsigned char) { return 0; }

}  // namespace

char csvDelimiter(std::string_view utf8) {
  int comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (char c : utf8) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    comma += c == ',';
    semicolon += c == ';';
    tab += c == '\t';
  }
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

CsvContacts readCsvContacts(std::string_view utf8) { return readCsvContacts(utf8, nullptr); }

CsvContacts readCsvContacts(std::string_view utf8, void* (*reallocate)(void*, std::size_t)) {
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) return CsvContacts{{}, "out of memory", true};
  csv_set_delim(&parser, static_cast<unsigned char>(csvDelimiter(utf8)));
  csv_set_space_func(&parser, noSpace);
  if (reallocate) csv_set_realloc_func(&parser, reallocate);
  RowCollector collector;
  // A parse that stops short, or an end that cannot be completed, fails the whole file:
  // importing the rows before the stop would lose the rest without a word.
  std::size_t parsed = csv_parse(&parser, utf8.data(), utf8.size(), onCell, onRowEnd, &collector);
  bool finished = parsed == utf8.size() && csv_fini(&parser, onCell, onRowEnd, &collector) == 0;
  if (!finished) {
    std::string why = csv_strerror(csv_error(&parser));
    csv_free(&parser);
    return CsvContacts{{}, std::move(why), true};
  }
  csv_free(&parser);
  return collector.take();
}

}  // namespace markat::exchange

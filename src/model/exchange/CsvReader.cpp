/*
 * Reads CSV text line by line through libcsv and hands its rows to a sink as contacts, without
 * holding the file. readCsv decodes a line and feeds it to the parser, whose callbacks bring cells
 * and row ends to a RowCollector. The first row with text decides how the rows are read: as five
 * fixed lines, or by the roles of their columns. Around each parsed line the collector notes its
 * number and works out whether a quote is still open, so that notes and errors can name a line. A
 * problem ends the reading, though contacts may have reached the sink before it.
 */
#include "model/exchange/CsvReader.h"

#include <csv.h>

#include <algorithm>
#include <optional>
#include <string>

#include "model/text/AsciiCase.h"
#include "model/exchange/LanguageTag.h"
#include "model/exchange/StreetLines.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

using app::equalsIgnoringAsciiCase;
using app::trimmedBlanks;

bool isBlank(std::string_view text) { return trimmedBlanks(text).empty(); }

// An e-mail address: an @ with no blank on either side of it.
bool holdsEmail(std::string_view text) {
  // Each @ is tried in turn, so "me @ work, a@b" is found by its second one. An @ at either end of
  // the text does not count.
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1))
    if (at > 0 && at + 1 < text.size() && text[at - 1] != ' ' && text[at + 1] != ' ') return true;
  return false;
}

// Digits alone pass, so a postcode on its own looks like a number too; "10115 Berlin" does not,
// because of its letters. Punctuation without a digit is refused.
bool isTelephoneNumber(std::string_view text) {
  text = trimmedBlanks(text);
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != ' ' && c != '+' && c != '-' && c != '(' && c != ')' && c != '.') return false;
  }
  return digit;
}

// The cells of one address while a row is read.
struct SlotValues {
  std::string name;
  bool home = false;
  bool work = false;
  std::string kind, formatted, poBox, extended, locality, region, postcode, country;
  std::vector<std::string> streets;
  // Set by a filled cell other than the kind; without it the slot gives no address for this row.
  bool any = false;
};

// Gathers the cells of a row and lays the row out when it ends. The way of reading is settled at
// the first row with text and then holds to the end of the file.
class RowCollector {
 public:
  RowCollector(const CsvOptions& options, ContactSink& sink) : named_(options.columns.has_value()), sink_(sink) {
    if (named_) setColumns(*options.columns);
  }

  void cell(std::string_view text) {
    // row_ only grows, so its strings keep their memory from row to row, and only the first cells_
    // entries belong to the current one. After a row of seven cells, a row of three leaves four
    // old texts behind it.
    if (cells_ == row_.size()) row_.emplace_back();
    row_[cells_++].assign(text);
    lastWasRowEnd_ = false;
    events_ = true;
  }

  void endRow() {
    std::size_t n = cells_;
    // Reset before the returns below, or the next row would be added to this one.
    cells_ = 0;
    lastWasRowEnd_ = true;
    events_ = true;
    const int line = rowLine_;
    rowLine_ = line_;  // a row after a lone CR begins on this line
    // The parser goes on to the end of its line after a failure, so rows can still arrive; they
    // are dropped.
    if (!problem_.empty()) return;
    // Rows of nothing but blanks are not counted, so a header may follow them.
    if (std::all_of(row_.begin(), row_.begin() + static_cast<std::ptrdiff_t>(n), isBlank)) return;
    if (rows_++ == 0) return firstRow(n, line);
    if (fixed_) return fixedRow(n, line);
    layoutRow(n);
  }

  // Before and after each line is given to the parser: where an open quote began.
  void startLine(int number, bool rowBegun) {
    line_ = number;
    // While a quote is open the row goes on from an earlier line and keeps that line's number, so
    // that a note points to where the row began.
    if (!rowBegun) rowLine_ = number;
    events_ = false;
  }
  void endLine(bool empty) {
    // If the line gave events, a quote is open when the last was a cell and not a row end, as
    // after a,"b. If it gave none, a line with text opened a quote or lies inside one, and an
    // empty line changes nothing.
    const bool inside = events_ ? !lastWasRowEnd_ : inside_ || !empty;
    // The open quote is a new one if none was open before, or if cells ended on this line, as in
    // c","d. A line wholly inside a quote leaves the number alone.
    if (inside && (!inside_ || events_)) quoteLine_ = line_;
    inside_ = inside;
  }
  bool insideQuote() const { return inside_; }
  int quoteLine() const { return quoteLine_; }

  void fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }
  const std::string& problem() const { return problem_; }

  // What the end of the file says about the rows read.
  void finish() {
    if (!problem_.empty()) return;
    // A header counts as a row, so a file with a header alone has no problem and gives no
    // contacts.
    if (rows_ == 0) fail("the file is empty");
    else if (fixed_ && !lineHeader_ && emitted_ == 0 && notPostal_ > 0)
      fail("not an address CSV: no row holds a postal address: e-mail addresses or telephone numbers only");
  }

 private:
  void firstRow(std::size_t n, int line) {
    std::vector<std::string> cells(row_.begin(), row_.begin() + static_cast<std::ptrdiff_t>(n));
    std::optional<CsvColumns> header = csvHeaderColumns(cells);
    // With named columns the roles are already set, so neither the five-column reading nor a
    // second setColumns comes into play.
    if (named_) {
      // The user's names stand; a header row is no record.
      if (!header) layoutRow(n);
      return;
    }
    static constexpr std::string_view kLineHeader[] = {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5"};
    // Exactly five cells with these words in this order. Under such a header fixedRow keeps rows
    // that look like e-mail addresses or telephone numbers.
    lineHeader_ = n == 5;
    for (std::size_t i = 0; i < n && lineHeader_; ++i) lineHeader_ = equalsIgnoringAsciiCase(trimmedBlanks(row_[i]), kLineHeader[i]);
    if (lineHeader_) {
      fixed_ = true;
      return;
    }
    if (header) {
      if (!namesAddressColumns(*header)) return fail("not an address CSV: its header names no part of an address: " + joined(cells));
      setColumns(*header);
      std::string unknown;
      // Columns without a name are left out of the note: "First Name, Phone, City, Birthday" gives
      // "Phone, Birthday".
      for (std::size_t i = 0; i < n; ++i)
        if (!(*header)[i] && !isBlank(cells[i])) unknown += (unknown.empty() ? "" : ", ") + std::string(trimmedBlanks(cells[i]));
      if (!unknown.empty()) sink_.note(ReadNote{ReadNote::Kind::UnknownColumns, line, std::move(unknown)});
      return;
    }
    // Without a header, only the five columns of a record: text of another shape is no
    // address list to take line by line.
    if (n == 5) {
      fixed_ = true;
      return fixedRow(n, line);
    }
    fail("not an address CSV: its first row is neither the header of a known address book nor five columns: " + joined(cells) +
         "; name its columns with --columns (markat import --help shows how)");
  }

  static std::string joined(const std::vector<std::string>& cells) {
    std::string text;
    for (const std::string& cell : cells) text += (text.empty() ? "\"" : ", \"") + std::string(trimmedBlanks(cell)) + "\"";
    return text;
  }

  void setColumns(const CsvColumns& columns) {
    columns_ = columns;
    // Only address columns get an index. "First, Home City, Work City, Home ZIP" gives the slots
    // home and work and the indexes 0, 1, 0. A second call would append to the old indexes and put
    // layoutRow out of step.
    for (const std::optional<CsvColumn>& column : columns_)
      if (column && !column->slot.empty()) slotIndex_.push_back(slotFor(*column));
  }

  int slotFor(const CsvColumn& column) {
    // Slots stand in the order of their first columns, which becomes the order of a contact's
    // addresses.
    for (std::size_t s = 0; s < slots_.size(); ++s)
      if (slots_[s].name == column.slot) return static_cast<int>(s);
    SlotValues& slot = slots_.emplace_back();
    slot.name = column.slot;
    slot.home = column.homeSlot;
    slot.work = column.workSlot;
    return static_cast<int>(slots_.size() - 1);
  }

  // A row of an address book's other lists: lines 2 to 5 of e-mail addresses, or of
  // nothing but telephone numbers.
  bool isNotPostal(std::size_t n) const {
    bool phone = false;
    for (std::size_t i = 1; i < 5 && i < n; ++i) {
      if (isBlank(row_[i])) continue;
      if (holdsEmail(row_[i])) return true;
      if (!isTelephoneNumber(row_[i])) return false;
      phone = true;
    }
    // A row with text in its first cell alone saw no number and is kept.
    return phone;
  }

  void fixedRow(std::size_t n, int line) {
    if (!lineHeader_ && isNotPostal(n)) {
      ++notPostal_;
      sink_.note(ReadNote{ReadNote::Kind::NotPostal, line, std::string(trimmedBlanks(row_[0]))});
      return;
    }
    contact_ = Contact();
    // There are five lines whatever the row holds: missing cells stay empty and cells past the
    // fifth are dropped.
    contact_.fixedLines.resize(5);
    for (std::size_t i = 0; i < 5 && i < n; ++i) contact_.fixedLines[i] = row_[i];
    emit();
  }

  void layoutRow(std::size_t n) {
    contact_ = Contact();
    // Emptied, not rebuilt: the last row's texts must go, but their memory is used again.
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
      // The index moves on for each address column, before the test for a blank cell; otherwise an
      // empty cell would send the cells after it to the wrong address.
      SlotValues* slot = column.slot.empty() ? nullptr : &slots_[slotIndex_[slotColumn++]];
      // A short row ends at n; what row_ holds beyond that is left from an earlier row.
      if (i >= n || isBlank(row_[i])) continue;
      const std::string& text = row_[i];
      if (slot && column.field != CsvField::AddressKind) slot->any = true;
      // Of two columns with the same role the later filled one wins, except that streets add up.
      // The address fields use slot unchecked, which holds because the tables behind CsvColumns
      // give each of them a slot.
      switch (column.field) {
        case CsvField::FullName: contact_.fullName = text; break;
        case CsvField::First: contact_.given = text; break;
        case CsvField::Middle: contact_.middle = text; break;
        case CsvField::Last: contact_.family = text; break;
        case CsvField::Prefix: contact_.prefix = text; break;
        case CsvField::Suffix: contact_.suffix = text; break;
        case CsvField::Organisation: contact_.organisation = text; break;
        case CsvField::PhoneticFirst: contact_.phoneticGiven = text; break;
        case CsvField::PhoneticMiddle: contact_.phoneticMiddle = text; break;
        case CsvField::PhoneticLast: contact_.phoneticFamily = text; break;
        case CsvField::Language: contact_.language = languageTag(text); break;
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
      if (slot.any) contact_.addresses.push_back(addressOf(slot));
    // A row with text only in columns that are not read still gets here and gives an empty
    // contact.
    emit();
  }

  void emit() {
    ++emitted_;
    sink_.contact(contact_);
  }

  static PostalAddress addressOf(const SlotValues& slot) {
    PostalAddress address;
    // The box, the extended address and the street must be added in this order, which is the one
    // PostalAddress counts its lines by.
    addStreetLines(address, StreetPart::PoBox, slot.poBox);
    addStreetLines(address, StreetPart::Extended, slot.extended);
    for (const std::string& street : slot.streets) addStreetLines(address, StreetPart::Street, street);
    address.locality = slot.locality;
    address.region = slot.region;
    address.postcode = slot.postcode;
    address.country = slot.country;
    // The country is not among the parts tested next: a formatted text with only a country beside
    // it still supplies the lines.
    address.formatted = slot.formatted;
    // Only the whole address in one cell: its lines are the address.
    if (address.streetLines.empty() && address.locality.empty() && address.region.empty() && address.postcode.empty())
      addStreetLines(address, StreetPart::Street, slot.formatted);
    std::string_view kind = trimmedBlanks(slot.kind);
    // substr allows an empty kind. "* Home" gives preference 1 and leaves "Home".
    if (kind.substr(0, 1) == "*") {  // Google marks the primary value with "* "
      address.preference = 1;
      kind = trimmedBlanks(kind.substr(1));
    }
    // Either the column names or the row's own kind is enough; a kind such as "Other" sets
    // neither.
    address.home = slot.home || equalsIgnoringAsciiCase(kind, "home");
    address.work = slot.work || equalsIgnoringAsciiCase(kind, "work");
    return address;
  }

  const bool named_;
  ContactSink& sink_;
  std::vector<std::string> row_;
  std::size_t cells_ = 0;
  std::size_t rows_ = 0;
  bool fixed_ = false;
  bool lineHeader_ = false;
  CsvColumns columns_;
  std::vector<int> slotIndex_;  // the slot of each address column, in column order
  std::vector<SlotValues> slots_;
  Contact contact_;  // reused from row to row
  std::string problem_;
  std::size_t emitted_ = 0;
  std::size_t notPostal_ = 0;
  // Where the parser is: the line given to it, the line the row began on, whether the
  // last line ended inside a quoted cell and on which line that quote opened.
  int line_ = 0;
  int rowLine_ = 1;
  bool events_ = false;
  bool lastWasRowEnd_ = true;
  bool inside_ = false;
  int quoteLine_ = 0;
};

void onCell(void* text, std::size_t length, void* collector) {
  // A null text becomes an empty cell, so that the cells after it keep their columns.
  static_cast<RowCollector*>(collector)->cell(std::string_view(static_cast<const char*>(text), text ? length : 0));
}

void onRowEnd(int, void* collector) { static_cast<RowCollector*>(collector)->endRow(); }

// Blanks around unquoted cells belong to the cell: five-column rows are taken as they are.
int noSpace(unsigned char) { return 0; }

// Text holds no control bytes but tabs, line ends and form feeds; anything else is a file
// of another kind.
bool holdsControlBytes(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    // As a signed char the bytes of non-ASCII characters would be negative and count as below
    // 0x20. '\n' is not excepted, so a line must come without its end.
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\r' && c != '\f') || byte == 0x7F;
  });
}

// Owns libcsv's state and frees it only if csv_init succeeded. It cannot be copied, as two owners
// would free the same buffer.
class Parser {
 public:
  // Without options libcsv tolerates stray quotes and reports no row for an empty line, which
  // endLine counts on.
  Parser() : ok_(csv_init(&parser_, 0) == 0) {}
  ~Parser() {
    if (ok_) csv_free(&parser_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  bool ok() const { return ok_; }
  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_;
  bool ok_;
};

}  // namespace

char csvDelimiter(std::string_view utf8) {
  int comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (char c : utf8) {
    // A doubled quote inside a cell flips this twice and so changes nothing.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    comma += c == ',';
    semicolon += c == ';';
    tab += c == '\t';
  }
  // The semicolon must beat the comma but may equal the tab. "a;b,c" has one of each and is split
  // at commas; in "Rue 1, bis";Ville the comma is quoted and only the semicolon counts.
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

CsvOutcome readCsv(LineReader& lines, LineDecoder& decoder, const CsvOptions& options, ContactSink& sink) {
  Parser parser;
  // The second value is true where the parser itself fails, and false where the content is
  // refused.
  if (!parser.ok()) return CsvOutcome{"out of memory", true};
  // libcsv would otherwise strip the spaces and tabs around unquoted cells.
  csv_set_space_func(parser.get(), noSpace);
  if (options.reallocate) csv_set_realloc_func(parser.get(), options.reallocate);
  RowCollector collector(options, sink);
  bool delimiterSet = false;
  std::string fed;
  std::string_view raw;
  while (lines.next(raw)) {
    if (holdsControlBytes(raw)) return CsvOutcome{"the file is neither vCard, LDIF, abook nor CSV text", false};
    bool mixed = false;
    std::string_view line = decoder.decode(raw, mixed);
    if (mixed) sink.note(ReadNote{ReadNote::Kind::NotUtf8, lines.lineNumber(), {}});
    // Chosen once, from the first line with text and before that line is parsed; a later change
    // would split the rows of one file in two ways.
    if (!delimiterSet && !isBlank(line)) {
      csv_set_delim(parser.get(), static_cast<unsigned char>(csvDelimiter(line)));
      delimiterSet = true;
    }
    fed.assign(line);
    // Ends the row, also after a last line that had no line end; inside an open quote it becomes
    // part of the cell.
    fed += '\n';
    // Must come before the parse, as the callbacks use the line number. insideQuote still speaks
    // of the line before.
    collector.startLine(lines.lineNumber(), collector.insideQuote());
    // A parse that stops short fails the whole file: importing the rows before the stop
    // would lose the rest without a word.
    if (csv_parse(parser.get(), fed.data(), fed.size(), onCell, onRowEnd, &collector) != fed.size())
      return CsvOutcome{csv_strerror(csv_error(parser.get())), true};
    collector.endLine(line.empty());
    if (!collector.problem().empty()) return CsvOutcome{collector.problem(), false};
  }
  // An open quote at the end would take the rest of the file as one cell.
  if (collector.insideQuote())
    return CsvOutcome{"the quote that opens a cell on line " + std::to_string(collector.quoteLine()) + " is never closed", false};
  // Hands over what the parser still holds. finish comes after it, since it judges by the rows
  // counted.
  if (csv_fini(parser.get(), onCell, onRowEnd, &collector) != 0) return CsvOutcome{csv_strerror(csv_error(parser.get())), true};
  collector.finish();
  return CsvOutcome{collector.problem(), false};
}

CsvContacts readCsvContacts(std::string_view utf8) { return readCsvContacts(utf8, nullptr); }

CsvContacts readCsvContacts(std::string_view utf8, void* (*reallocate)(void*, std::size_t)) {
  StringSource source(utf8);
  LineReader lines(source);
  LineDecoder decoder(true);
  CsvOptions options;
  options.reallocate = reallocate;
  ContactCollector collector;
  CsvOutcome outcome = readCsv(lines, decoder, options, collector);
  // With a problem the contacts read before it are dropped, so a caller gets the whole file or
  // none of it.
  if (!outcome.problem.empty()) return CsvContacts{{}, std::move(outcome.problem), outcome.unreadable};
  return CsvContacts{std::move(collector.contacts), {}, false};
}

}  // namespace markat::exchange

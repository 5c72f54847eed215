#pragma once
// CSV address files, read with libcsv row by row: the layouts of the big address books
// and plain spreadsheets by their header words, columns named by the user, and
// five-column files of record lines. Cells are split at the separator; a cell in double
// quotes may hold separators and line breaks, a doubled double quote standing for one; a
// row ends at CR, LF or CR LF.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/exchange/ContactSink.h"
#include "model/exchange/CsvColumns.h"
#include "model/exchange/LineReader.h"
#include "model/exchange/TextEncoding.h"

namespace markat::exchange {

struct CsvOutcome {
  // Set when the file is no address CSV this program can read; what was handed to the
  // sink before is then to be dropped.
  std::string problem;
  // The problem is that the text could not be read to its end (memory ran out), not
  // what it holds.
  bool unreadable = false;
};

struct CsvOptions {
  // The roles of the columns as the user named them; nullopt: by the header row.
  std::optional<CsvColumns> columns;
  // The parser's buffers grown by this (realloc's contract), so that tests can make
  // memory run out; nullptr: realloc.
  void* (*reallocate)(void*, std::size_t) = nullptr;
};

// The separator of the header row: the one of comma, semicolon and tab it holds most of
// outside quotes, comma when it holds none.
char csvDelimiter(std::string_view utf8);

// Every row of lines as a contact to sink. A first row that is a header (see
// csvHeaderColumns) gives one contact per further row; a first row "Line 1,...,Line 5",
// or a first row of five cells that is no header, makes every row five record lines,
// except that without that header a row of e-mail addresses or telephone numbers is no
// postal address. Blank rows are passed over.
CsvOutcome readCsv(LineReader& lines, LineDecoder& decoder, const CsvOptions& options, ContactSink& sink);

struct CsvContacts {
  std::vector<Contact> contacts;
  std::string problem;  // as CsvOutcome; contacts is then empty
  bool unreadable = false;
};

// utf8: a whole file as UTF-8, read as readCsv reads it.
CsvContacts readCsvContacts(std::string_view utf8);
CsvContacts readCsvContacts(std::string_view utf8, void* (*reallocate)(void*, std::size_t));

}  // namespace markat::exchange

#pragma once
// CSV address exports, read with libcsv: the layouts of the big address books by their
// header row, and five-column files of record lines. Cells are split at the separator;
// a cell in double quotes may hold separators and line breaks, a doubled double quote
// standing for one; a row ends at CR, LF or CR LF.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/exchange/Contact.h"

namespace markat::exchange {

struct CsvContacts {
  std::vector<Contact> contacts;
  // Set when the file is no address CSV this program knows, or could not be read to its
  // end; contacts is then empty.
  std::string problem;
  // The problem is that the text could not be read to its end (memory ran out), not
  // what it holds.
  bool unreadable = false;
};

// The separator of the header row: the one of comma, semicolon and tab it holds most of
// outside quotes, comma when it holds none.
char csvDelimiter(std::string_view utf8);

// utf8: the whole file as UTF-8 (see textToUtf8). A first row of known column names
// gives one contact per further row; a first row "Line 1,...,Line 5", or a first row of
// at most five cells that names no known column, makes every row five record lines.
CsvContacts readCsvContacts(std::string_view utf8);
// The same with the parser's buffers grown by reallocate (realloc's contract), so that
// tests can make memory run out; nullptr: realloc.
CsvContacts readCsvContacts(std::string_view utf8, void* (*reallocate)(void*, std::size_t));

}  // namespace markat::exchange

#pragma once
// What an import adds to a list, and what it tells the user about it.
#include <string>
#include <vector>

#include "model/exchange/Contact.h"
#include "model/exchange/RecordLines.h"
#include "model/exchange/Transliterator.h"

namespace markat::exchange {

struct ImportNote {
  enum class Kind { WithoutAddress, Duplicate, ListFull, Shortened, Transliterated };
  Kind kind = Kind::WithoutAddress;
  std::string contactName;  // UTF-8
  // The record's number in the list after the import (Shortened, Transliterated), or the
  // number of the equal record (Duplicate); 0 otherwise.
  int recordNumber = 0;
  bool duplicateInList = false;  // Duplicate: equal to a record already in the list (else earlier in this import)
  int line = 0;                  // 1-5 for Shortened and Transliterated
  std::string lineText;          // that line as stored, UTF-8, trailing blanks dropped
};

struct ImportCounts {
  int imported = 0;
  int withoutAddress = 0;
  int duplicates = 0;
  int listFull = 0;
  int linesShortened = 0;
  int linesTransliterated = 0;
};

struct ImportPlan {
  std::vector<RecordLines> records;  // to append to the list, in order
  std::vector<ImportNote> notes;     // in the order of the contacts
  ImportCounts counts;
};

// existing: the undeleted records of the list; contacts: those of every file, in order.
// A contact is skipped when it has no postal address, when its record equals (case and
// blanks aside) one in the list or one made earlier, or when the list already holds
// MaxListRecords records.
ImportPlan planImport(const std::vector<RecordLines>& existing, const std::vector<Contact>& contacts,
                      Transliterator& transliterator);

// One line of the report for a note (UTF-8), e.g.
// record 12 (Jane Doe): line 3 shortened to "1200 Long Avenue North, Apt"
std::string describe(const ImportNote& note);

// e.g. imported 48, skipped 3 (2 without address, 1 duplicate), 2 lines shortened
std::string summaryLine(const ImportCounts& counts);

// The comparison key of a record: upper case, blanks left out, lines kept apart.
std::string duplicateKey(const RecordLines& lines);

}  // namespace markat::exchange

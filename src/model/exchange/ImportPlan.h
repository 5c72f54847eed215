#pragma once
// What an import adds to a list, and what it tells the user about it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/exchange/Contact.h"
#include "model/exchange/RecordLayout.h"
#include "model/exchange/RecordLines.h"
#include "model/exchange/Transliterator.h"

namespace markat::exchange {

struct ImportNote {
  enum class Kind { WithoutAddress, Duplicate, ListFull, Shortened, Transliterated, Layout };
  Kind kind = Kind::WithoutAddress;
  std::string contactName;  // UTF-8
  // The record's number in the list after the import (Shortened, Transliterated), or the
  // number of the equal record (Duplicate); 0 otherwise.
  int recordNumber = 0;
  bool duplicateInList = false;  // Duplicate: equal to a record already in the list (else earlier in this import)
  int line = 0;                  // 1-5 for Shortened and Transliterated
  std::string lineText;          // that line as stored, UTF-8, trailing blanks dropped
  LayoutRemark remark;           // Layout: what was said of the record's layout
};

struct ImportCounts {
  int imported = 0;
  int withoutAddress = 0;
  int duplicates = 0;
  int listFull = 0;
  int linesShortened = 0;
  int linesTransliterated = 0;
  int notPostal = 0;  // rows of e-mail addresses or telephone numbers the reader passed over
};

struct ImportPlan {
  std::vector<RecordLines> records;  // to append to the list, in order
  std::vector<ImportNote> notes;     // in the order of the contacts
  ImportCounts counts;
};

// Plans an import one contact at a time, so that a file of any size is planned in the
// memory of the records it adds. A contact is skipped when it has no postal address, when
// its record equals (case and blanks aside) one in the list or one made earlier, or when
// the list already holds MaxListRecords records.
class ImportPlanner {
 public:
  using NoteSink = std::function<void(const ImportNote&)>;
  // existing: the undeleted records of the list. Notes go to onNote as they arise.
  ImportPlanner(const std::vector<RecordLines>& existing, Transliterator& transliterator, NoteSink onNote,
                LayoutOptions layout = {});
  void add(const Contact& contact);
  void countNotPostal() { ++plan_.counts.notPostal; }
  // The records and counts (notes went to onNote).
  ImportPlan take() { return std::move(plan_); }

 private:
  void note(ImportNote note) { onNote_(note); }

  Transliterator& transliterator_;
  NoteSink onNote_;
  LayoutOptions layout_;
  std::size_t existing_;
  // Key -> record number, negative for records already in the list.
  std::unordered_map<std::string, int> seen_;
  ImportPlan plan_;
};

// existing: the undeleted records of the list; contacts: those of every file, in order.
ImportPlan planImport(const std::vector<RecordLines>& existing, const std::vector<Contact>& contacts,
                      Transliterator& transliterator, const LayoutOptions& layout = {});

// What a note is about, as the report counts it past ten alike ("no postal address").
std::string_view reasonOf(const ImportNote& note);

// One line of the report for a note (UTF-8), e.g.
// record 12 (Jane Doe): line 3 shortened to "1200 Long Avenue North, Apt"
std::string describe(const ImportNote& note);

// e.g. imported 48, skipped 3 (2 without address, 1 duplicate), 2 lines shortened
std::string summaryLine(const ImportCounts& counts);

// The comparison key of a record: upper case, blanks and commas left out, lines kept apart.
std::string duplicateKey(const RecordLines& lines);

}  // namespace markat::exchange

/*
 * Decides which contacts become records of a list and words the notes about them.
 * ImportPlanner::add takes a contact through the limit check, the layout and the duplicate check,
 * then either notes why it was skipped or appends its lines to the plan. Record numbers follow
 * from the existing records plus those planned so far, so the order of the calls matters.
 * planImport runs the planner over a whole vector and collects the notes, which the planner hands
 * out as they arise. reasonOf, describe and summaryLine turn notes and counts into text.
 */
#include "model/exchange/ImportPlan.h"

#include <tuple>
#include <unordered_map>

#include "model/exchange/RecordLayout.h"
#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"
#include "platform/Cp437.h"
#include "model/text/Counted.h"

namespace markat::exchange {
namespace {

std::string trimmedUtf8(const std::string& cp437) { return platform::toUtf8(app::withoutTrailingSpaces(cp437)); }

// What layOutContact needs to make a record: a postal address, or a five-column row that
// is not all blanks.
bool hasAddress(const Contact& contact) {
  if (contact.fixedLines.empty()) return chosenAddress(contact) != nullptr;
  for (const std::string& line : contact.fixedLines)
    if (!cleanedText(line).empty()) return true;
  return false;
}

}  // namespace

// The buffer is sized for the worst case, every character kept plus one line feed per line, and is
// then cut to what was written. The line feed keeps the lines "AB", "C" apart from "A", "BC"; a
// line "Main St, 5  " gives "MAINST5" and a line feed.
std::string duplicateKey(const RecordLines& lines) {
  std::size_t size = lines.size();
  for (const std::string& line : lines) size += line.size();
  std::string key(size, '\0');
  char* end = key.data();
  for (const std::string& line : lines) {
    // Lines are padded with blanks, which the key leaves out anyway; so are commas, which
    // a record made before the country formats lacks ("ANYTOWN ST 12345").
    for (char c : app::withoutTrailingSpaces(line))
      if (c != ' ' && c != ',') *end++ = app::upperAscii(c);
    *end++ = '\n';
  }
  key.resize(static_cast<std::size_t>(end - key.data()));
  return key;
}

ImportPlanner::ImportPlanner(const std::vector<RecordLines>& existing, Transliterator& transliterator, NoteSink onNote,
                             LayoutOptions layout)
    : transliterator_(transliterator), onNote_(std::move(onNote)), layout_(std::move(layout)), existing_(existing.size()) {
  // Counted from 1 so that the first record gets -1, as 0 could carry no sign. emplace keeps the
  // entry already there, so of equal records in the list the earliest is the one reported.
  for (std::size_t i = 0; i < existing.size(); ++i) seen_.emplace(duplicateKey(existing[i]), -static_cast<int>(i + 1));
}

void ImportPlanner::add(const Contact& contact) {
  ImportNote skipped;
  skipped.kind = ImportNote::Kind::WithoutAddress;
  skipped.contactName = contactName(contact);
  // Once the list is full, a contact with an address is past the limit whatever it
  // holds, so it is not laid out at all: a big address book is planned in one pass.
  if (existing_ + plan_.records.size() >= MaxListRecords && hasAddress(contact)) {
    ++plan_.counts.listFull;
    skipped.kind = ImportNote::Kind::ListFull;
    return note(std::move(skipped));
  }
  // With a full list only contacts without an address get this far, and they are counted as such
  // rather than as past the limit.
  std::optional<LaidOutRecord> record = layOutContact(contact, transliterator_, layout_);
  if (!record) {
    ++plan_.counts.withoutAddress;
    return note(std::move(skipped));
  }
  std::string key = duplicateKey(record->lines);
  // An entry of -3 is reported as record 3 of the list, one of 7 as record 7 of this import. A
  // duplicate changes neither seen_ nor the planned records, so it uses up no number.
  if (auto equal = seen_.find(key); equal != seen_.end()) {
    ++plan_.counts.duplicates;
    skipped.kind = ImportNote::Kind::Duplicate;
    skipped.recordNumber = equal->second < 0 ? -equal->second : equal->second;
    skipped.duplicateInList = equal->second < 0;
    return note(std::move(skipped));
  }
  // With 40 records in the list and 2 planned this is 43. It has to be worked out before the
  // push_back below.
  const int number = static_cast<int>(existing_ + plan_.records.size() + 1);
  seen_.emplace(std::move(key), number);
  for (LayoutRemark& remark : record->remarks) {
    ImportNote said;
    said.kind = ImportNote::Kind::Layout;
    said.contactName = skipped.contactName;
    said.recordNumber = number;
    said.remark = std::move(remark);
    note(std::move(said));
  }
  for (int i = 0; i < 5; ++i) {
    // Each tuple carries a pointer to its counter, so one loop body serves both kinds. A line both
    // shortened and transliterated gives two notes, the shortening first, and raises both counts.
    for (auto [flag, kind, count] : {std::tuple{record->shortened[i], ImportNote::Kind::Shortened, &plan_.counts.linesShortened},
                                     std::tuple{record->transliterated[i], ImportNote::Kind::Transliterated,
                                                &plan_.counts.linesTransliterated}}) {
      if (!flag) continue;
      ++*count;
      ImportNote line;
      line.kind = kind;
      line.contactName = skipped.contactName;
      line.recordNumber = number;
      line.line = i + 1;
      line.lineText = trimmedUtf8(record->lines[i]);
      note(std::move(line));
    }
  }
  // Moved only now, since the notes above still read the lines.
  plan_.records.push_back(std::move(record->lines));
  ++plan_.counts.imported;
}

ImportPlan planImport(const std::vector<RecordLines>& existing, const std::vector<Contact>& contacts,
                      Transliterator& transliterator, const LayoutOptions& layout) {
  std::vector<ImportNote> notes;
  ImportPlanner planner(existing, transliterator, [&](const ImportNote& note) { notes.push_back(note); }, layout);
  for (const Contact& contact : contacts) planner.add(contact);
  // take moves the plan out, so no contact may be added to this planner afterwards. The plan's own
  // notes are still empty here, as the sink filled the local vector.
  ImportPlan plan = planner.take();
  plan.notes = std::move(notes);
  return plan;
}

std::string_view reasonOf(const ImportNote& note) {
  switch (note.kind) {
    case ImportNote::Kind::WithoutAddress: return "no postal address";
    case ImportNote::Kind::Duplicate: return "the same as a record before it";
    case ImportNote::Kind::ListFull: return "the list is full";
    case ImportNote::Kind::Shortened: return "line shortened";
    case ImportNote::Kind::Transliterated: return "line transliterated";
    case ImportNote::Kind::Layout: return note.remark.reason;
  }
  return "";
}

std::string describe(const ImportNote& note) {
  const std::string name = note.contactName.empty() ? "a contact without a name" : note.contactName;
  switch (note.kind) {
    case ImportNote::Kind::WithoutAddress:
      return "skipped " + name + ": no postal address";
    case ImportNote::Kind::Duplicate:
      return "skipped " + name + ": the same as record " + std::to_string(note.recordNumber) +
             (note.duplicateInList ? " of the list" : " of this import");
    case ImportNote::Kind::ListFull:
      return "skipped " + name + ": the list holds " + std::to_string(MaxListRecords) + " records";
    case ImportNote::Kind::Layout:
      return "record " + std::to_string(note.recordNumber) + " (" + name + "): " + note.remark.text;
    case ImportNote::Kind::Shortened:
    case ImportNote::Kind::Transliterated:
      break;
  }
  return "record " + std::to_string(note.recordNumber) + " (" + name + "): line " + std::to_string(note.line) +
         (note.kind == ImportNote::Kind::Shortened ? " shortened to \"" : " transliterated to \"") + note.lineText + "\"";
}

std::string summaryLine(const ImportCounts& counts) {
  // Shortened and transliterated lines belong to imported records, so they stay out of this sum.
  // With 3 duplicates and 1 contact past the limit it is 4, and reasons with a count of zero are
  // not named.
  const int skipped = counts.withoutAddress + counts.notPostal + counts.duplicates + counts.listFull;
  std::string line = "imported " + std::to_string(counts.imported) + ", skipped " + std::to_string(skipped);
  std::string reasons;
  auto reason = [&](int n, std::string text) {
    if (n == 0) return;
    reasons += (reasons.empty() ? "" : ", ") + text;
  };
  reason(counts.withoutAddress, std::to_string(counts.withoutAddress) + " without address");
  reason(counts.notPostal, std::to_string(counts.notPostal) + " not a postal address");
  reason(counts.duplicates, app::counted(counts.duplicates, "duplicate", "duplicates"));
  reason(counts.listFull, std::to_string(counts.listFull) + " past the " + std::to_string(MaxListRecords) + "-record limit");
  if (!reasons.empty()) line += " (" + reasons + ")";
  if (counts.linesShortened > 0) line += ", " + app::counted(counts.linesShortened, "line", "lines") + " shortened";
  if (counts.linesTransliterated > 0) line += ", " + app::counted(counts.linesTransliterated, "line", "lines") + " transliterated";
  return line;
}

}  // namespace markat::exchange

/*
 * Gathers report lines and caps how many are kept for one reason. add keeps lines in order of
 * arrival and, once a reason passes the cap, reserves one empty slot for it and from then on only
 * counts. text fills those slots from the counts reached so far without changing the report, so it
 * may be called again after further adds.
 */
#include "model/exchange/ImportReport.h"

namespace markat::exchange {

void ImportReport::add(std::string_view reason, std::string line) {
  Reason* found = nullptr;
  for (Reason& r : reasons_)
    if (r.text == reason) found = &r;
  if (!found) found = &reasons_.emplace_back(Reason{std::string(reason), 0, 0});
  if (++found->count <= LinesPerReason) {
    lines_.push_back(std::move(line));
    return;
  }
  // The line that counts the rest stands where the eleventh would have.
  if (found->count == LinesPerReason + 1) {
    found->moreLine = lines_.size();
    lines_.emplace_back();
  }
}

void ImportReport::add(const ReadNote& note, std::string_view file) { add(reasonOf(note), describe(note, file)); }

std::string ImportReport::text() const {
  std::vector<std::string_view> more(lines_.size());
  std::vector<std::string> counted;
  // more holds views into these strings, and a reallocation would move them and leave the views
  // dangling. A reason adds at most one string, so this capacity suffices.
  counted.reserve(reasons_.size());
  for (const Reason& r : reasons_) {
    if (r.count <= LinesPerReason) continue;
    // With a cap of 10 and 14 notes for one reason this says 4 more.
    counted.push_back("... and " + std::to_string(r.count - LinesPerReason) + " more: " + r.text);
    more[r.moreLine] = counted.back();
  }
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text += more[i].empty() ? std::string_view(lines_[i]) : more[i];
    text += '\n';
  }
  return text;
}

std::string_view reasonOf(const ReadNote& note) {
  switch (note.kind) {
    case ReadNote::Kind::NotPostal: return "not a postal address";
    case ReadNote::Kind::NotUtf8: return "bytes that are not UTF-8 read as windows-1252";
    case ReadNote::Kind::UnknownColumns: return "columns not read";
    case ReadNote::Kind::UnendedCard: return "no END:VCARD";
  }
  return "";
}

std::string describe(const ReadNote& note, std::string_view file) {
  const std::string where = std::string(file) + " line " + std::to_string(note.line);
  switch (note.kind) {
    case ReadNote::Kind::NotPostal:
      return "skipped " + (note.text.empty() ? std::string("a row without a name") : note.text) + " (" + where +
             "): not a postal address";
    case ReadNote::Kind::NotUtf8:
      return where + ": bytes that are not UTF-8 read as windows-1252";
    case ReadNote::Kind::UnknownColumns:
      // This concerns the file as a whole, so the line number is left out.
      return std::string(file) + ": columns not read: " + note.text;
    case ReadNote::Kind::UnendedCard:
      return where + ": the card begun here has no END:VCARD; it was read to the end of the file";
  }
  return where;
}

}  // namespace markat::exchange

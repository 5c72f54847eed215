/*
 * Condenses the notes into one line by building it with three record numbers per kind, then two,
 * then one, until it fits the width. The counts stay complete however few numbers are named.
 */
#include "model/labels/LabelNotesSummary.h"

#include <array>

namespace markat::labels {
namespace {

constexpr std::size_t kMostNamed = 3;

struct KindOfNote {
  LabelNote::Kind kind;
  const char* told;
};

constexpr std::array<KindOfNote, 3> kKinds{{{LabelNote::Kind::Shrunk, "shrunk"},
                                            {LabelNote::Kind::LinesLeftOut, "lost lines"},
                                            {LabelNote::Kind::WithoutBarcode, "no bar code"}}};

// A record with notes of two kinds counts under both. With named at 2, records 2, 5 and 8 give "3
// (2, 5 ...)".
std::string summaryNaming(const std::vector<LabelNote>& notes, std::size_t named) {
  std::string text;
  for (const KindOfNote& kind : kKinds) {
    std::vector<long long> records;
    for (const LabelNote& note : notes)
      if (note.kind == kind.kind) records.push_back(note.recordNumber);
    if (records.empty()) continue;
    std::string part = std::string(kind.told) + ": " + std::to_string(records.size()) + " (";
    for (std::size_t i = 0; i < records.size() && i < named; ++i) part += (i ? ", " : "") + std::to_string(records[i]);
    part += records.size() > named ? " ...)" : ")";
    text += (text.empty() ? "Records " : "; ") + part;
  }
  return text;
}

}  // namespace

std::string labelNotesSummary(const std::vector<LabelNote>& notes, std::size_t width) {
  std::string text;
  for (std::size_t named = kMostNamed; named >= 1; --named) {
    text = summaryNaming(notes, named);
    if (text.size() <= width) return text;
  }
  // Even one number per kind was too long, so the text is cut at the width, possibly in mid-word.
  return text.substr(0, width);
}

}  // namespace markat::labels

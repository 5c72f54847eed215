#pragma once
// The report of an import: a line for each note of the readers and the plan, in the
// order they arose, except that of one reason only the first ten lines are given, then
// one line "... and N more: REASON". A file of any size makes a report of bounded size.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/exchange/ContactSink.h"
#include "model/exchange/ImportPlan.h"

namespace markat::exchange {

class ImportReport {
 public:
  static constexpr int LinesPerReason = 10;

  void add(std::string_view reason, std::string line);
  void add(const ImportNote& note) { add(reasonOf(note), describe(note)); }
  // file: the name the user gave.
  void add(const ReadNote& note, std::string_view file);
  // Every line, each ended by LF.
  std::string text() const;

 private:
  struct Reason {
    std::string text;
    int count = 0;
    std::size_t moreLine = 0;  // the index in lines_ of its "... and N more" line
  };
  std::vector<std::string> lines_;
  std::vector<Reason> reasons_;
};

std::string_view reasonOf(const ReadNote& note);
// e.g. people.csv line 4: bytes that are not UTF-8 read as windows-1252
std::string describe(const ReadNote& note, std::string_view file);

}  // namespace markat::exchange

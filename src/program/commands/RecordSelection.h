#pragma once
// Which records of a list a command works on: numbers as --record gives them ("3,7-12"),
// or the records the search screen shows for a text.
#include <string>
#include <string_view>
#include <vector>

#include "model/lists/AddressRecord.h"

namespace markat::app {

// One item of a SPEC: a number (first == last) or a range, 1 <= first <= last.
struct RecordRange {
  long long first = 1;
  long long last = 1;
  bool operator==(const RecordRange&) const = default;
};

// The items of a SPEC as written, without the list: nothing is expanded. Throws UsageError
// for a malformed SPEC, for 0, for a number too large to hold and for a backward range.
std::vector<RecordRange> parseRecordRanges(std::string_view selection);

// The numbers of a SPEC, ascending, each once. Throws UsageError as parseRecordRanges does
// and for a number above recordCount, before any range is expanded.
std::vector<long long> parseRecordSpec(std::string_view selection, long long recordCount);

// The numbers as a SPEC: runs of consecutive numbers as ranges ("3,7-12").
std::string formatRecordSpec(const std::vector<long long>& numbers);

// The numbers as a SPEC of single numbers, ascending, each once ("3,7,8,9"): the records
// to go on with, each one named so that it can be held against what the printer holds.
std::string listRecordSpec(std::vector<long long> numbers);

// The numbers (ascending, each once) of the records with a line in which the search
// screen finds the text (code page 437).
std::vector<long long> matchingRecords(const std::vector<db::AddressRecord>& records, std::string_view text);

}  // namespace markat::app

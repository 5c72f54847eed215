#pragma once
// Which records of a list a command works on: numbers as --record gives them ("3,7-12"),
// or the records the search screen shows for a text.
#include <string>
#include <string_view>
#include <vector>

#include "model/lists/AddressRecord.h"

namespace markat::app {

// The numbers of a SPEC, ascending, each once. Throws UsageError for a malformed SPEC,
// for 0 and for a number above recordCount.
std::vector<long long> parseRecordSpec(std::string_view selection, long long recordCount);

// The numbers as a SPEC: runs of consecutive numbers as ranges ("3,7-12").
std::string formatRecordSpec(const std::vector<long long>& numbers);

// The numbers (ascending, each once) of the records with a line in which the search
// screen finds the text (code page 437).
std::vector<long long> matchingRecords(const std::vector<db::AddressRecord>& records, std::string_view text);

}  // namespace markat::app

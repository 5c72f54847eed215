/*
 * Turns the text of a record selection into record numbers and back, and finds records by a text.
 * Parsing goes in two steps: the syntax is checked without a list, then the bounds are held
 * against the record count before ranges become single numbers. Record numbers count from 1
 * throughout.
 */
#include "program/commands/RecordSelection.h"

#include <algorithm>
#include <charconv>

#include "model/lists/SearchMatch.h"
#include "program/commands/CommandArguments.h"

namespace markat::app {
namespace {

long long recordNumber(std::string_view text, std::string_view selection) {
  long long n = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The end check refuses trailing characters as in "3x", and n < 1 refuses 0 and the "-5" left
  // over from "3--5".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < 1)
    throw UsageError("--record " + std::string(selection) + ": \"" + std::string(text) +
                     "\" is not a record number (numbers and ranges such as 3,7-12)");
  return n;
}

}  // namespace

std::vector<RecordRange> parseRecordRanges(std::string_view selection) {
  std::vector<RecordRange> ranges;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = selection.find(',', start);
    // An empty selection or a trailing comma still yields one empty item, which recordNumber
    // refuses.
    const std::string_view item = selection.substr(start, comma == std::string_view::npos ? selection.npos : comma - start);
    const std::size_t dash = item.find('-');
    const long long first = recordNumber(item.substr(0, dash), selection);
    const long long last = dash == std::string_view::npos ? first : recordNumber(item.substr(dash + 1), selection);
    if (last < first)
      throw UsageError("--record " + std::string(selection) + ": the range " + std::string(item) + " runs backwards");
    ranges.push_back({first, last});
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return ranges;
}

std::vector<long long> parseRecordSpec(std::string_view selection, long long recordCount) {
  std::vector<RecordRange> ranges = parseRecordRanges(selection);
  for (const RecordRange& range : ranges)
    if (range.last > recordCount) {
      // Names the bound that is really past the end: with 10 records, 8-12 reports 12 but 11-12
      // reports 11.
      const long long above = range.first > recordCount ? range.first : range.last;
      throw UsageError("--record " + std::string(selection) + ": there is no record " + std::to_string(above) +
                       " (the list holds " + std::to_string(recordCount) + ")");
    }
  // Overlapping and adjacent ranges merged first, so each number is expanded once; every
  // bound is at most recordCount, and the loop stops at last rather than stepping past it.
  std::sort(ranges.begin(), ranges.end(), [](const RecordRange& a, const RecordRange& b) { return a.first < b.first; });
  // 5-7,1-3,4 sorts to 1-3, 4, 5-7 and merges into 1-7. The max keeps a range that encloses the
  // next one, such as 1-9 before 2-3, from shrinking.
  std::vector<RecordRange> merged;
  for (const RecordRange& range : ranges) {
    if (!merged.empty() && range.first - 1 <= merged.back().last)
      merged.back().last = std::max(merged.back().last, range.last);
    else
      merged.push_back(range);
  }
  std::vector<long long> numbers;
  for (const RecordRange& range : merged)
    for (long long n = range.first;; ++n) {
      numbers.push_back(n);
      if (n == range.last) break;
    }
  return numbers;
}

// Expects ascending numbers without repeats: 3,7,8,9 gives "3,7-9", while a repeated or descending
// number starts a new item. No numbers give an empty text, which parseRecordRanges does not
// accept.
std::string formatRecordSpec(const std::vector<long long>& numbers) {
  std::string selection;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!selection.empty()) selection += ',';
    selection += std::to_string(numbers[i]);
    if (j > i) selection += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return selection;
}

std::string listRecordSpec(std::vector<long long> numbers) {
  // Sorting comes first because unique drops only neighbouring duplicates.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::string selection;
  for (long long n : numbers) selection += (selection.empty() ? "" : ",") + std::to_string(n);
  return selection;
}

std::vector<long long> matchingRecords(const std::vector<db::AddressRecord>& records, std::string_view text) {
  std::vector<long long> numbers;
  for (std::size_t i = 0; i < records.size(); ++i)
    for (int k = 1; k <= db::LinesPerRecord; ++k)
      if (db::lineMatches(records[i].line(k), text)) {
        numbers.push_back(static_cast<long long>(i + 1));
        // One matching line is enough; going on would list the record again for each further
        // match.
        break;
      }
  return numbers;
}

}  // namespace markat::app

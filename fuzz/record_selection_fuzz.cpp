// --record SPEC on arbitrary text: either a usage error or numbers within the list,
// ascending and each once, exactly those its ranges cover, which formatted as a SPEC
// read back as the same numbers. A SPEC refused with the list is one refused without
// it or one that reaches above the count.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "program/commands/CommandArguments.h"
#include "program/commands/RecordSelection.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte is the record count (up to 255), the rest the SPEC.
  const long long recordCount = data[0];
  const std::string_view selection(reinterpret_cast<const char*>(data + 1), size - 1);
  // The check without the list: any number a long long holds, nothing expanded.
  std::vector<markat::app::RecordRange> ranges;
  bool wellFormed = true;
  try {
    ranges = markat::app::parseRecordRanges(selection);
  } catch (const markat::app::UsageError&) {
    wellFormed = false;
  }
  for (const markat::app::RecordRange& range : ranges) require(range.first >= 1 && range.first <= range.last);
  std::vector<long long> numbers;
  try {
    numbers = markat::app::parseRecordSpec(selection, recordCount);
  } catch (const markat::app::UsageError&) {
    // Refused with the list only when malformed or reaching above the count.
    bool above = false;
    for (const markat::app::RecordRange& range : ranges) above = above || range.last > recordCount;
    require(!wellFormed || above);
    return 0;
  }
  require(wellFormed && !numbers.empty());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    require(numbers[i] >= 1 && numbers[i] <= recordCount);
    require(i == 0 || numbers[i] > numbers[i - 1]);
  }
  // Exactly the numbers the ranges cover.
  std::size_t covered = 0;
  for (long long n = 1; n <= recordCount; ++n) {
    bool in = false;
    for (const markat::app::RecordRange& range : ranges) in = in || (range.first <= n && n <= range.last);
    if (in) require(covered < numbers.size() && numbers[covered++] == n);
  }
  require(covered == numbers.size());
  require(markat::app::parseRecordSpec(markat::app::formatRecordSpec(numbers), recordCount) == numbers);
  return 0;
}

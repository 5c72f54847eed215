// --record SPEC on arbitrary text: either a usage error or numbers within the list,
// ascending and each once, which formatted as a SPEC read back as the same numbers.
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
  std::vector<long long> numbers;
  try {
    numbers = markat::app::parseRecordSpec(selection, recordCount);
  } catch (const markat::app::UsageError&) {
    return 0;
  }
  require(!numbers.empty());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    require(numbers[i] >= 1 && numbers[i] <= recordCount);
    require(i == 0 || numbers[i] > numbers[i - 1]);
  }
  require(markat::app::parseRecordSpec(markat::app::formatRecordSpec(numbers), recordCount) == numbers);
  return 0;
}

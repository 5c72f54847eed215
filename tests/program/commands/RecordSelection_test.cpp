// --record SPEC: checked as written without the list, expanded only within the list.
#include "program/commands/RecordSelection.h"

#include <gtest/gtest.h>

#include <limits>

#include "program/commands/CommandArguments.h"

namespace markat::app {
namespace {

// Used both as a range's end and as a list's count, so the tests reach the edge where adding one
// would overflow.
constexpr long long kLargest = std::numeric_limits<long long>::max();

// No count is passed here, so a range end far above any list still parses, and the items keep
// their written order.
TEST(RecordSelection, RangesAreTheItemsAsWrittenWithNothingExpanded) {
  EXPECT_EQ(parseRecordRanges("4,2-3,1-9223372036854775807"),
            (std::vector<RecordRange>{{4, 4}, {2, 3}, {1, kLargest}}));
  EXPECT_EQ(parseRecordRanges("9223372036854775807"), (std::vector<RecordRange>{{kLargest, kLargest}}));
  // One more than the largest long long has to be refused, not wrapped or clamped.
  EXPECT_THROW(parseRecordRanges("9223372036854775808"), UsageError);
  EXPECT_THROW(parseRecordRanges("0-3"), UsageError);
  EXPECT_THROW(parseRecordRanges("3-2"), UsageError);
  EXPECT_THROW(parseRecordRanges("1,"), UsageError);
}

TEST(RecordSelection, AHugeRangeAboveTheCountIsAUsageErrorNotAnExpansion) {
  try {
    // The message names the range's end, 400000000, not 251, the first number past the list.
    parseRecordSpec("1-400000000", 250);
    FAIL() << "no usage error";
  } catch (const UsageError& error) {
    EXPECT_NE(std::string(error.what()).find("there is no record 400000000 (the list holds 250)"), std::string::npos)
        << error.what();
  }
}

TEST(RecordSelection, ARangeEndingAtTheLargestNumberStopsThere) {
  // Both ends are inclusive, and a loop must stop before it increments past the largest value.
  EXPECT_EQ(parseRecordSpec("9223372036854775806-9223372036854775807", kLargest),
            (std::vector<long long>{kLargest - 1, kLargest}));
  EXPECT_EQ(parseRecordSpec("9223372036854775807,9223372036854775807", kLargest), (std::vector<long long>{kLargest}));
}

TEST(RecordSelection, OverlappingRangesGiveEachNumberOnceAscending) {
  // Here 6 and 7 lie in two ranges and 2 is also given alone; each comes out once, sorted.
  EXPECT_EQ(parseRecordSpec("5-7,1-2,3,6-9,2", 9), (std::vector<long long>{1, 2, 3, 5, 6, 7, 8, 9}));
  EXPECT_EQ(parseRecordSpec("1-250,1-250,1-250", 250).size(), 250u);
}

}  // namespace
}  // namespace markat::app

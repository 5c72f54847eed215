// The order of labels by name: case and accents set aside as the search sets them aside.
#include "model/labels/LabelOrder.h"

#include <gtest/gtest.h>

namespace markat::labels {
namespace {

db::AddressRecord named(const std::string& line1) { return db::makeRecord({line1}); }

TEST(LabelOrderByName, SetsCaseAndAccentsAsideAndKeepsTiesInListOrder) {
  // Code page 437: 0x90 is É, 0x81 ü, 0x8F Å, 0xE1 ß.
  const std::vector<db::AddressRecord> records{named("zoe"),      named("\x90mile"), named("adam"),
                                               named("M\x81ller"), named("muller"),  named("Eve"),
                                               named("\x8Fsa"),    named("STRA\xE1" "E"), named("strasse")};
  EXPECT_EQ(inLabelOrder({1, 2, 3, 4, 5, 6, 7, 8, 9}, records, LabelOrder::Name),
            (std::vector<long long>{3, 7, 2, 6, 4, 5, 8, 9, 1}));
}

}  // namespace
}  // namespace markat::labels

#include "model/lists/AddressRecord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace markat::db {
namespace {

struct StoreCase {
  const char* name;
  std::vector<std::string> lines;
  StoreCheck check;
  std::string_view lineOneAfter;
};

std::ostream& operator<<(std::ostream& out, const StoreCase& c) { return out << c.name; }

class PrepareForStoring : public ::testing::TestWithParam<StoreCase> {};

TEST_P(PrepareForStoring, DropsLeadingBlanksOfLineOneAndTellsWhatMayBeStored) {
  AddressRecord record = makeRecord({});
  // Record lines count from 1 while the vector counts from 0. Lines that a case leaves out stay as
  // makeRecord({}) made them.
  for (std::size_t k = 0; k < GetParam().lines.size(); ++k) record.setLine(static_cast<int>(k) + 1, GetParam().lines[k]);
  const AddressRecord before = record;
  EXPECT_EQ(prepareForStoring(record), GetParam().check);
  EXPECT_EQ(record.line(1), fitLine(GetParam().lineOneAfter));
  for (int k = 2; k <= LinesPerRecord; ++k) EXPECT_EQ(record.line(k), before.line(k)) << k;
  EXPECT_EQ(isDeletedRecord(record), GetParam().check != StoreCheck::Store);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrepareForStoring,
    ::testing::Values(StoreCase{"plain_name", {"JANE ROE", "1 ELM ST"}, StoreCheck::Store, "JANE ROE"},
                      StoreCase{"indented_name", {"  Indented Name", "X"}, StoreCheck::Store, "Indented Name"},
                      StoreCase{"name_on_line_2", {"", "JANE ROE"}, StoreCheck::EmptyNameLine, ""},
                      StoreCase{"blanks_only_on_line_1", {"    ", "", "", "", "TOWN"}, StoreCheck::EmptyNameLine, ""},
                      StoreCase{"all_lines_empty", {"", "", "", "", ""}, StoreCheck::NothingToStore, ""},
                      StoreCase{"all_lines_blanks", {"   ", "  "}, StoreCheck::NothingToStore, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetTypedLine, LineOneLosesItsLeadingBlanksTheOthersKeepThem) {
  AddressRecord record;
  setTypedLine(record, 1, "   NAME  ");
  setTypedLine(record, 2, "   STREET");
  EXPECT_EQ(record.line(1), fitLine("NAME  "));
  EXPECT_EQ(record.line(2), fitLine("   STREET"));
}

}  // namespace
}  // namespace markat::db

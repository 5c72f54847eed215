#include "model/lists/AddressDatabase.h"

#include <gtest/gtest.h>

#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::db {
namespace {

using test::listBytes;

class AddressDatabaseTest : public ::testing::Test {
 protected:
  std::string record(std::initializer_list<std::string_view> lines) { return listBytes({lines}); }
  test::TempDir dir;
  platform::PosixFileSystem files{dir.path()};
  AddressDatabase db{files};
};

TEST_F(AddressDatabaseTest, NewListIsCreatedEmpty) {
  db.openList("NEW.LST");
  EXPECT_TRUE(dir.exists("NEW.LST"));
  EXPECT_EQ(db.recordCount(), 0);
  EXPECT_EQ(db.readRecord(1), AddressRecord{});
  db.closeList();
  db.compactList("NEW.LST");
  EXPECT_EQ(dir.read("NEW.LST"), "");
}

TEST_F(AddressDatabaseTest, PartialRecordAtTheEndIsNotCountedOrRead) {
  dir.write("A.LST", listBytes({{"ONE"}, {"TWO"}, {"THREE"}}) + "X");
  db.openList("A.LST");
  EXPECT_EQ(db.recordCount(), 3);
  EXPECT_EQ(db.table()[3].line(1), fitLine("THREE"));
  EXPECT_EQ(db.table()[4], AddressRecord{});
  EXPECT_EQ(db.readRecord(4), AddressRecord{});
}

TEST_F(AddressDatabaseTest, WriteRecordExtendsOverAPartialRecordAndUpdatesTable) {
  dir.write("A.LST", listBytes({{"ONE"}}) + "partial");
  db.openList("A.LST");
  AddressRecord added = makeRecord({"TWO", "2 ROAD"});
  db.writeRecord(2, added);
  EXPECT_EQ(db.recordCount(), 2);
  EXPECT_EQ(db.table()[2], added);
  EXPECT_EQ(dir.read("A.LST"), listBytes({{"ONE"}, {"TWO", "2 ROAD"}}));
}

TEST_F(AddressDatabaseTest, TypedTextIsCutOrPaddedToThirtyCharacters) {
  AddressRecord r;
  r.setLine(2, std::string(35, 'x'));
  r.setLine(3, "abc");
  EXPECT_EQ(r.line(2), std::string(30, 'x'));
  EXPECT_EQ(r.line(3), "abc" + std::string(27, ' '));
}

struct CompactCase {
  const char* name;
  std::string before;
  std::string after;
};

class CompactList : public AddressDatabaseTest, public ::testing::WithParamInterface<CompactCase> {};

TEST_P(CompactList, KeepsExactlyTheUndeletedWholeRecordsInOrder) {
  dir.write("L.LST", GetParam().before);
  db.compactList("L.LST");
  EXPECT_EQ(dir.read("L.LST"), GetParam().after);
  EXPECT_FALSE(dir.exists(CompactionTempFile));
}

std::string zeroFirstRecord() {
  std::string bytes(150, '\0');
  bytes[1] = 'Z';
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactList,
    ::testing::Values(
        CompactCase{"second_of_three_deleted", listBytes({{"ONE"}, {" "}, {"THREE"}}),
                    listBytes({{"ONE"}, {"THREE"}})},
        CompactCase{"empty_or_blank_line_one_dropped_despite_other_lines",
                    listBytes({{"", "STREET"}, {" LEADING", "X"}, {"KEPT", "Y"}}), listBytes({{"KEPT", "Y"}})},
        CompactCase{"zero_byte_line_one_kept", zeroFirstRecord() + listBytes({{" "}}), zeroFirstRecord()},
        CompactCase{"partial_record_dropped_451_bytes", listBytes({{"A"}, {"B"}, {"C"}}) + "Q",
                    listBytes({{"A"}, {"B"}, {"C"}})},
        CompactCase{"all_deleted_gives_empty_file", listBytes({{" "}, {""}}), ""},
        CompactCase{"no_deleted_is_unchanged", listBytes({{"A"}, {"B"}}), listBytes({{"A"}, {"B"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddressDatabaseTest, LeftoverLargerTemporaryFileDoesNotLeakIntoTheList) {
  dir.write(CompactionTempFile, listBytes({{"OLD1"}, {"OLD2"}, {"OLD3"}, {"OLD4"}}));
  dir.write("L.LST", listBytes({{"NEW"}, {" "}}));
  db.compactList("L.LST");
  EXPECT_EQ(dir.read("L.LST"), listBytes({{"NEW"}}));
  EXPECT_FALSE(dir.exists(CompactionTempFile));
}

TEST_F(AddressDatabaseTest, MoreThan250RecordsAreKeptByOpenAndCompaction) {
  std::string bytes, expected;
  for (int i = 1; i <= 300; ++i) {
    std::string r = listBytes({{"NAME " + std::to_string(i)}});
    bytes += i % 10 == 0 ? listBytes({{" gone"}}) : r;
    if (i % 10 != 0) expected += r;
  }
  dir.write("BIG.LST", bytes);
  db.openList("BIG.LST");
  EXPECT_EQ(db.recordCount(), 300);
  EXPECT_EQ(db.table()[250].line(1), fitLine(" gone"));
  EXPECT_EQ(db.readRecord(299).line(1), fitLine("NAME 299"));
  db.closeList();
  db.compactList("BIG.LST");
  EXPECT_EQ(dir.read("BIG.LST"), expected);
}

TEST_F(AddressDatabaseTest, OpeningAgainAfterCompactionClearsTheTableAboveTheCount) {
  dir.write("L.LST", listBytes({{"A"}, {" "}, {"C"}}));
  db.openList("L.LST");
  db.closeList();
  db.compactList("L.LST");
  db.openList("L.LST");
  EXPECT_EQ(db.recordCount(), 2);
  EXPECT_EQ(db.table()[2].line(1), fitLine("C"));
  EXPECT_EQ(db.table()[3], AddressRecord{});
}

TEST_F(AddressDatabaseTest, NamesLeadingOutOfTheDirectoryAreRefused) {
  for (const char* name : {"../X.LST", "sub/X.LST", "", ".."})
    EXPECT_THROW(db.openList(name), platform::IoError) << name;
}

}  // namespace
}  // namespace markat::db

/*
 * Checks how address lists are opened, read, written and compacted by comparing the bytes of real
 * files in a temporary directory. A list is a run of 150-byte records, five lines of 30 characters
 * with nothing between them, and records count from 1. A test writes a list through dir, works on
 * it through a database that reaches the same directory, and reads the bytes back through dir.
 * Compaction takes a file name, runs here while the list is closed, and drops the records that
 * begin with a blank. The later tests also count file system calls.
 */
#include "model/lists/AddressDatabase.h"

#include <gtest/gtest.h>

#include "support/ScreenSessionHelpers.h"
#include "support/FaultyFileSystem.h"
#include "support/FileIdentity.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::db {
namespace {

using test::FileOp;
using test::listBytes;

class AddressDatabaseTest : public ::testing::Test {
 protected:
  std::string record(std::initializer_list<std::string_view> lines) { return listBytes({lines}); }
  // The order of these members matters: files needs dir and db needs files. They are destroyed in
  // reverse, so the directory goes last.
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
  // These are 451 bytes, three whole records and one byte over; the count is the length divided by
  // 150, rounded down.
  dir.write("A.LST", listBytes({{"ONE"}, {"TWO"}, {"THREE"}}) + "X");
  db.openList("A.LST");
  EXPECT_EQ(db.recordCount(), 3);
  EXPECT_EQ(db.table()[3].line(1), fitLine("THREE"));
  EXPECT_EQ(db.table()[4], AddressRecord{});
  EXPECT_EQ(db.readRecord(4), AddressRecord{});
}

TEST_F(AddressDatabaseTest, WriteRecordAppendsAndUpdatesTable) {
  dir.write("A.LST", listBytes({{"ONE"}}));
  db.openList("A.LST");
  AddressRecord added = makeRecord({"TWO", "2 ROAD"});
  // Writing to the number just after the last record appends. The count, the table, readRecord and
  // the file must show the record without opening the list again.
  db.writeRecord(2, added);
  EXPECT_EQ(db.recordCount(), 2);
  EXPECT_EQ(db.table()[2], added);
  EXPECT_EQ(db.readRecord(2), added);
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

// gtest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const CompactCase& c, std::ostream* out) { *out << c.name; }

class CompactList : public AddressDatabaseTest, public ::testing::WithParamInterface<CompactCase> {};

TEST_P(CompactList, KeepsExactlyTheUndeletedWholeRecordsInOrder) {
  dir.write("L.LST", GetParam().before);
  db.compactList("L.LST");
  EXPECT_EQ(dir.read("L.LST"), GetParam().after);
  EXPECT_FALSE(dir.exists(CompactionTempFile));
}

std::string zeroFirstRecord() {
  // The first byte is zero and the second a letter. A blank in the first byte marks a record as
  // deleted, and zero is not a blank, so this record must stay.
  std::string bytes(150, '\0');
  bytes[1] = 'Z';
  return bytes;
}

// The record with " LEADING" goes although it holds a name, since the first character alone
// decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompactList,
    ::testing::Values(
        CompactCase{"second_of_three_deleted", listBytes({{"ONE"}, {" "}, {"THREE"}}),
                    listBytes({{"ONE"}, {"THREE"}})},
        CompactCase{"empty_or_blank_line_one_dropped_despite_other_lines",
                    listBytes({{"", "STREET"}, {" LEADING", "X"}, {"KEPT", "Y"}}), listBytes({{"KEPT", "Y"}})},
        CompactCase{"zero_byte_line_one_kept", zeroFirstRecord() + listBytes({{" "}}), zeroFirstRecord()},
        CompactCase{"all_deleted_gives_empty_file", listBytes({{" "}, {""}}), ""},
        CompactCase{"no_deleted_is_unchanged", listBytes({{"A"}, {"B"}}), listBytes({{"A"}, {"B"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddressDatabaseTest, LeftoverLargerTemporaryFileDoesNotLeakIntoTheList) {
  // The old file has 600 bytes and the new result 150. If the temporary file were not emptied
  // first, OLD2 to OLD4 would follow NEW in the list.
  dir.write(CompactionTempFile, listBytes({{"OLD1"}, {"OLD2"}, {"OLD3"}, {"OLD4"}}));
  dir.write("L.LST", listBytes({{"NEW"}, {" "}}));
  db.compactList("L.LST");
  EXPECT_EQ(dir.read("L.LST"), listBytes({{"NEW"}}));
  EXPECT_FALSE(dir.exists(CompactionTempFile));
}

TEST_F(AddressDatabaseTest, LeftoverTemporaryFileGoesAlsoWhenTheListHasNothingToDrop) {
  dir.write(CompactionTempFile, listBytes({{"OLD1"}}));
  dir.write("L.LST", listBytes({{"NEW"}}));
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
  // Opening does not drop deleted records: number 250 is one of the 30 in this list, and it is
  // counted and readable until compaction.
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
  // Compaction moves C from record 3 to record 2. Entry 3 of the table held C from the first
  // opening, so C would appear twice if it were not cleared.
  EXPECT_EQ(db.recordCount(), 2);
  EXPECT_EQ(db.table()[2].line(1), fitLine("C"));
  EXPECT_EQ(db.table()[3], AddressRecord{});
}

TEST_F(AddressDatabaseTest, NamesLeadingOutOfTheDirectoryAreRefused) {
  for (const char* name : {"../X.LST", "sub/X.LST", "", ".."})
    EXPECT_THROW(db.openList(name), platform::IoError) << name;
}


// Lists that are not a plain run of records: opening says so, and nothing ever writes them.
struct DamagedCase {
  const char* name;
  std::string bytes;
  ListDamage damage;
  // The whole records in bytes, without the deleted one that the test puts in front.
  long long records;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// Five records of 152 bytes make 760, which is also 10 bytes more than five whole records. Both
// kinds of damage apply, and LineEnds is the one reported.
std::string crlfJoined() {
  std::string bytes;
  for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"}) bytes += listBytes({{name, "ROAD"}}) + "\r\n";
  return bytes;
}

class DamagedList : public AddressDatabaseTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedList, IsReadOnlyAndLeftExactlyAsItWas) {
  // A deleted record too, so that compaction would have something to drop.
  const std::string bytes = listBytes({{" gone"}}) + GetParam().bytes;
  dir.write("D.LST", bytes);
  db.openList("D.LST");
  EXPECT_EQ(db.damage(), GetParam().damage);
  EXPECT_TRUE(db.isReadOnly());
  EXPECT_EQ(db.recordCount(), GetParam().records + 1);
  // A damaged list is still read in plain steps of 150 bytes, and the line ends come back as part
  // of the record.
  EXPECT_EQ(test::recordBytes(db.readRecord(2)), test::recordIn(bytes, 2));
  EXPECT_THROW(db.writeRecord(db.recordCount() + 1, makeRecord({"NEW"})), platform::IoError);
  db.closeList();
  db.compactList("D.LST");
  EXPECT_EQ(dir.read("D.LST"), bytes);
  EXPECT_FALSE(dir.exists(CompactionTempFile));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedList,
    ::testing::Values(
        DamagedCase{"one_byte_after_three_records", listBytes({{"A"}, {"B"}, {"C"}}) + "Q", ListDamage::PartialRecord, 3},
        DamagedCase{"forty_four_bytes_of_a_record", listBytes({{"A"}}) + std::string(44, 'p'), ListDamage::PartialRecord, 1},
        DamagedCase{"five_records_joined_by_cr_lf", crlfJoined(), ListDamage::LineEnds, 5},
        DamagedCase{"line_feed_inside_a_whole_record", listBytes({{"A\nB"}}), ListDamage::LineEnds, 1},
        DamagedCase{"carriage_return_in_the_last_line", listBytes({{"A", "", "", "", "TOWN\r"}}), ListDamage::LineEnds, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddressDatabaseTest, ClosingADamagedListLeavesTheNextListWritable) {
  dir.write("D.LST", listBytes({{"A"}}) + "Q");
  dir.write("OK.LST", listBytes({{"A"}}));
  db.openList("D.LST");
  // D.LST is not closed first. Opening another list replaces it and judges the damage afresh, or
  // the write below would throw.
  db.openList("OK.LST");
  EXPECT_EQ(db.damage(), ListDamage::None);
  db.writeRecord(2, makeRecord({"B"}));
  EXPECT_EQ(dir.read("OK.LST"), listBytes({{"A"}, {"B"}}));
}

// Compaction of a list with nothing to drop does not touch the file system beyond
// reading the list; a sound list with deleted records is read and written in blocks.
class CompactionCalls : public AddressDatabaseTest {
 protected:
  // Counts the calls made by countedDb alone; what the test reads and writes through dir does not
  // pass through it.
  test::FaultyFileSystem counted{files};
  AddressDatabase countedDb{counted};
};

TEST_F(CompactionCalls, CleanListIsNeitherRewrittenNorSynced) {
  dir.write("L.LST", test::numberedList(20000));
  // Renaming a new file over the list would change the inode, so this also catches a rewrite with
  // the same bytes.
  const ino_t before = test::inodeOf(dir.file("L.LST"));
  countedDb.compactList("L.LST");
  EXPECT_EQ(dir.read("L.LST"), test::numberedList(20000));
  EXPECT_EQ(test::inodeOf(dir.file("L.LST")), before);
  for (FileOp op : {FileOp::WriteAt, FileOp::Sync, FileOp::Rename, FileOp::Remove, FileOp::SyncDirectory})
    EXPECT_EQ(counted.calls(op), 0) << static_cast<int>(op);
  EXPECT_EQ(counted.calls(FileOp::Open, CompactionTempFile), 0);
}

TEST_F(CompactionCalls, ListWithDeletedRecordsMovesInBlocks) {
  std::string bytes, expected;
  for (int n = 1; n <= 20000; ++n) {
    const std::string record = test::recordBytes(test::numberedRecord(n));
    // Records 4000, 8000 and so on up to 20000 are all blanks, so five are dropped and 19995 stay.
    bytes += n % 4000 == 0 ? std::string(RecordSize, ' ') : record;
    if (n % 4000 != 0) expected += record;
  }
  dir.write("L.LST", bytes);
  countedDb.compactList("L.LST");
  EXPECT_EQ(dir.read("L.LST"), expected);
  const int blocks = (20000 + BlockRecords - 1) / BlockRecords;
  EXPECT_LE(counted.calls(FileOp::ReadAt), 2 * blocks);  // one pass to look, one to copy
  EXPECT_LE(counted.calls(FileOp::WriteAt), blocks);
  EXPECT_EQ(counted.calls(FileOp::Sync), 1);
  EXPECT_EQ(counted.calls(FileOp::Rename), 1);
  EXPECT_EQ(counted.calls(FileOp::Size), 2);  // once for each file, never per record
}

TEST_F(CompactionCalls, ReadingEveryRecordInTurnReadsBlocksAndTheLengthOnce) {
  dir.write("L.LST", test::numberedList(20000));
  countedDb.openList("L.LST");
  // Opening reads from the list too, so its calls are taken off below. The count of Size calls
  // includes the opening.
  const int before = counted.calls(FileOp::ReadAt);
  for (long long n = 1; n <= 20000; ++n) ASSERT_EQ(countedDb.readRecord(n), test::numberedRecord(static_cast<int>(n)));
  EXPECT_LE(counted.calls(FileOp::ReadAt) - before, (20000 + BlockRecords - 1) / BlockRecords);
  EXPECT_EQ(counted.calls(FileOp::Size), 1);
}

TEST_F(AddressDatabaseTest, ARecordWrittenInsideTheBlockReadAheadIsReadBackAsWritten) {
  dir.write("L.LST", test::numberedList(10));
  db.openList("L.LST");
  EXPECT_EQ(db.readRecord(3), test::numberedRecord(3));  // the block of records 3 on is held
  const AddressRecord changed = makeRecord({"CHANGED"});
  // Record 5 lies in the block already held. Unless the write updates or drops that block, the
  // next read gives the old record.
  db.writeRecord(5, changed);
  EXPECT_EQ(db.readRecord(5), changed);
  db.writeRecord(11, changed);
  EXPECT_EQ(db.readRecord(11), changed);
  EXPECT_EQ(db.recordCount(), 11);
}

TEST_F(AddressDatabaseTest, CountsAndNumbersGoPast32767) {
  dir.write("BIG.LST", test::numberedList(40000));
  db.openList("BIG.LST");
  EXPECT_EQ(db.recordCount(), 40000);
  EXPECT_EQ(db.readRecord(40000), test::numberedRecord(40000));
  // 32768 is the first number that a signed 16-bit integer cannot hold.
  EXPECT_EQ(db.readRecord(32768), test::numberedRecord(32768));
  db.writeRecord(40001, makeRecord({"ONE MORE"}));
  EXPECT_EQ(db.recordCount(), 40001);
}

}  // namespace
}  // namespace markat::db

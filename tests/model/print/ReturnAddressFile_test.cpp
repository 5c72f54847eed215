/*
 * Checks the two files that hold return addresses as fixed-size records: a list offered for
 * choice, and a single address in use. Files are written as raw bytes into a temporary directory,
 * loaded or saved through the real file system, and compared as whole records.
 */
#include "model/print/ReturnAddressFile.h"

#include <gtest/gtest.h>

#include <string>

#include "model/lists/AddressRecord.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace markat::print {
namespace {

// The length is passed along, so zero bytes inside a record are kept and compared too.
std::string bytesOf(const db::AddressRecord& record) { return std::string(record.bytes.data(), record.bytes.size()); }

db::AddressRecord entry(int n) { return db::makeRecord({"SENDER " + std::to_string(n), "STREET " + std::to_string(n)}); }

// n whole entries, then a tail shorter than a record.
std::string listOf(int entries, int tailBytes = 0) {
  // Entries are numbered from 1, so entry n of the file is the one expected in slot n.
  std::string bytes;
  for (int n = 1; n <= entries; ++n) bytes += bytesOf(entry(n));
  return bytes + std::string(static_cast<std::size_t>(tailBytes), 'T');
}

struct ListCase {
  const char* name;
  std::string fileBytes;
  int loaded;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class LoadReturnAddressListTest : public ::testing::TestWithParam<ListCase> {
 protected:
  test::TempDir dir;
  platform::PosixFileSystem files{dir.path()};
};

TEST_P(LoadReturnAddressListTest, OffersTheFirstSixWholeEntries) {
  dir.write(ReturnAddressListFile, GetParam().fileBytes);
  ReturnAddressList list = loadReturnAddressList(files);
  ASSERT_EQ(list.count, GetParam().loaded);
  // Slot 0 is never filled from the file. The first entry goes to slot 1, and slots past the count
  // stay zero records.
  EXPECT_EQ(bytesOf(list.slots[0]), bytesOf(db::AddressRecord{}));
  for (int n = 1; n <= MaxReturnAddresses; ++n)
    EXPECT_EQ(bytesOf(list.slots[n]), bytesOf(n <= list.count ? entry(n) : db::AddressRecord{})) << "slot " << n;
}

// A record has 150 bytes: 320 bytes are two records and a tail of 20 that is dropped, and 149
// bytes are one short of a single record. Nine entries are cut to six.
INSTANTIATE_TEST_SUITE_P(Files, LoadReturnAddressListTest,
                         ::testing::Values(ListCase{"NineEntries", listOf(9), 6},
                                           ListCase{"ThreeHundredTwentyBytes", listOf(2, 20), 2},
                                           ListCase{"Empty", "", 0},
                                           ListCase{"ShorterThanOneRecord", listOf(0, 149), 0},
                                           ListCase{"ExactlySix", listOf(6), 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReturnAddressListTest, DeletedEntryIsLoadedLikeAnyOther) {
  test::TempDir dir;
  platform::PosixFileSystem files{dir.path()};
  db::AddressRecord deleted = db::makeRecord({});
  dir.write(ReturnAddressListFile, bytesOf(entry(1)) + bytesOf(deleted) + bytesOf(entry(3)));
  ReturnAddressList list = loadReturnAddressList(files);
  ASSERT_EQ(list.count, 3);
  // The deleted entry keeps its place and is counted, so the third entry stays in slot 3 instead
  // of moving up.
  EXPECT_EQ(bytesOf(list.slots[2]), bytesOf(deleted));
  EXPECT_EQ(bytesOf(list.slots[3]), bytesOf(entry(3)));
}

// Loading only reads, so that printing works on a read-only disk.
TEST(ReturnAddressListTest, MissingListReadsAsEmptyAndIsNotCreated) {
  test::TempDir dir;
  platform::PosixFileSystem files{dir.path()};
  EXPECT_EQ(loadReturnAddressList(files).count, 0);
  EXPECT_FALSE(dir.exists(ReturnAddressListFile));
}

TEST(ReturnAddressFileTest, EmptyFileGivesTheZeroRecord) {
  test::TempDir dir;
  platform::PosixFileSystem files{dir.path()};
  dir.write(ReturnAddressFile, "");
  EXPECT_EQ(bytesOf(loadReturnAddress(files)), std::string(db::RecordSize, '\0'));
}

TEST(ReturnAddressFileTest, SaveRewritesRecordOneAndKeepsTheRestOfALongerFile) {
  test::TempDir dir;
  platform::PosixFileSystem files{dir.path()};
  // 250 bytes are not a whole number of records, so the test also shows that an odd tail survives
  // the save.
  const std::string tail = std::string(250, 'K');
  dir.write(ReturnAddressFile, std::string(db::RecordSize, 'x') + tail);
  saveReturnAddress(files, entry(4));
  EXPECT_EQ(dir.read(ReturnAddressFile), bytesOf(entry(4)) + tail);
  EXPECT_EQ(bytesOf(loadReturnAddress(files)), bytesOf(entry(4)));
}

}  // namespace
}  // namespace markat::print

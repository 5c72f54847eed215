#pragma once
// The current address list: open for the whole run, with its first 250 records in memory.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/lists/AddressRecord.h"
#include "model/lists/RecordFile.h"
#include "platform/FileSystem.h"

namespace markat::db {

constexpr int MaxRecords = 250;
inline constexpr const char* CompactionTempFile = "ADD$$$$$.LST";

// Slots 1 to MaxRecords; slot 0 stays empty.
using RecordTable = std::array<AddressRecord, MaxRecords + 1>;

class AddressDatabase {
 public:
  explicit AddressDatabase(platform::FileSystem& files) : files_(files) {}

  // Opens (creating if missing) the list, counts its records and loads the table.
  void openList(const std::string& name);
  void closeList();
  bool isOpen() const { return file_ != nullptr; }

  // Record n of the open list; past its end, the empty record.
  AddressRecord readRecord(int n);
  // Writes record n (1 to recordCount + 1) to disk at once, and into the table.
  void writeRecord(int n, const AddressRecord& record);

  // Rebuilds a list that is not open without its deleted records.
  void compactList(const std::string& name);

  const std::string& fileName() const { return fileName_; }
  // Records in the open list, held as a 16-bit count.
  std::int16_t recordCount() const { return recordCount_; }
  const RecordTable& table() const { return table_; }
  RecordTable& table() { return table_; }

 private:
  platform::FileSystem& files_;
  std::unique_ptr<RecordFile> file_;
  std::string fileName_;
  std::int16_t recordCount_ = 0;
  RecordTable table_{};
};

// True for a name that stays inside the data directory.
bool isPlainFileName(const std::string& name);

}  // namespace markat::db

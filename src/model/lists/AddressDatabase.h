#pragma once
// The current address list: open for the whole run, with its first 250 records in memory.
#include <array>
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

// What makes a list file unsafe to rewrite: bytes after the last whole record, or line
// ends inside the records (a list joined in a text editor). Rewriting either would
// shorten or shift what the user has, so such a list is only read.
enum class ListDamage { None, PartialRecord, LineEnds };

class AddressDatabase {
 public:
  explicit AddressDatabase(platform::FileSystem& files) : files_(files) {}

  // Opens (creating if missing) the list, counts its records, checks it for damage and
  // loads the table.
  void openList(const std::string& name);
  void closeList();
  bool isOpen() const { return file_ != nullptr; }

  // Record n of the open list; past its end, the empty record.
  AddressRecord readRecord(long long n);
  // Writes record n (1 to recordCount + 1) to disk at once, and into the table. A
  // damaged list is never written: the call throws.
  void writeRecord(long long n, const AddressRecord& record);

  // Rebuilds a list that is not open without its deleted records. A list with nothing
  // to drop, or a damaged one, is left exactly as it is: not even touched.
  void compactList(const std::string& name);

  const std::string& fileName() const { return fileName_; }
  long long recordCount() const { return recordCount_; }
  // Of the open list; a damaged list is read-only for as long as it is open.
  ListDamage damage() const { return damage_; }
  bool isReadOnly() const { return damage_ != ListDamage::None; }
  // The first MaxRecords records as the file holds them: only openList and writeRecord
  // change it, so it is never out of step with the file.
  const RecordTable& table() const { return table_; }

 private:
  platform::FileSystem& files_;
  std::unique_ptr<RecordFile> file_;
  std::string fileName_;
  long long recordCount_ = 0;
  ListDamage damage_ = ListDamage::None;
  RecordTable table_{};
};

// The damage of a list that is not open, read without opening it for writing.
ListDamage listDamage(platform::FileSystem& files, const std::string& name);

// True for a name that stays inside the data directory.
bool isPlainFileName(const std::string& name);

}  // namespace markat::db

#pragma once
// A file of fixed 150-byte records, open for the life of the object.
#include <string>

#include "model/lists/AddressRecord.h"
#include "platform/FileSystem.h"

namespace markat::db {

class RecordFile {
 public:
  // Opens the file, creating it empty if missing.
  RecordFile(platform::FileSystem& files, const std::string& name);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Whole records in the file; a trailing partial record does not count.
  long long recordCount();
  // Record n (from 1); past the end, the empty record.
  AddressRecord read(long long n);
  // Writes record n and makes it durable at once.
  void write(long long n, const AddressRecord& record);
  // Writes record n without syncing; call sync() when a batch is done.
  void writeUnsynced(long long n, const AddressRecord& record);
  void sync();

 private:
  platform::FileSystem& files_;
  platform::FileSystem::Handle handle_;
};

}  // namespace markat::db

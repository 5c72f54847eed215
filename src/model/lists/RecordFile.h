#pragma once
// A file of fixed 150-byte records, open for the life of the object. The program is the
// only writer of its files (the directory is locked), so the length is read once and
// records are read ahead in large blocks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/lists/AddressRecord.h"
#include "platform/FileSystem.h"

namespace markat::db {

// Records moved by one read or write of a block: large enough that a scan costs a few
// system calls, small enough to stay out of the way of the memory figure.
constexpr long long BlockRecords = 4096;

// How a record file is opened: for reading and writing (created empty if missing), for
// reading alone (it must exist; a read-only disk will do), or as a new file made
// exclusively, never through a link.
enum class Opening { ReadWrite, ReadOnly, New };

class RecordFile {
 public:
  RecordFile(platform::FileSystem& files, const std::string& name, Opening opening = Opening::ReadWrite);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  std::uint64_t length() const { return length_; }
  // Whole records in the file; a trailing partial record does not count.
  long long recordCount() const { return static_cast<long long>(length_ / RecordSize); }
  // Record n (from 1); past the end, the empty record.
  AddressRecord read(long long n);
  // Writes record n and makes it durable at once.
  void write(long long n, const AddressRecord& record);

  // Hands every whole record to visit in order, a block of them at a time.
  void scan(const std::function<void(std::string_view records)>& visit);
  // Adds whole records at the end without syncing; call sync() when the batch is done.
  void appendUnsynced(std::string_view records);
  void sync();

 private:
  platform::FileSystem& files_;
  platform::FileSystem::Handle handle_;
  std::uint64_t length_ = 0;
  std::vector<char> ahead_;   // records read ahead of the reader, whole records only
  long long aheadFirst_ = 0;  // the number of the first of them; 0 while none are held
};

}  // namespace markat::db

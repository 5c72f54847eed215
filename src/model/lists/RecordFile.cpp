/*
 * Maps record numbers from 1 to byte offsets and keeps the file's length in memory, so counting
 * records needs no system call. Single reads go through a read-ahead block, which each write also
 * updates; scan uses a block of its own and leaves that one alone. Appended batches are durable
 * only after sync, while a single write syncs itself.
 */
#include "model/lists/RecordFile.h"

#include <algorithm>
#include <cstring>

namespace markat::db {
namespace {

// Record 1 starts at byte 0, record 3 at 300.
std::uint64_t offsetOf(long long n) { return static_cast<std::uint64_t>(n - 1) * RecordSize; }

platform::FileSystem::Handle opened(platform::FileSystem& files, const std::string& name, Opening opening) {
  switch (opening) {
    case Opening::ReadOnly:
      return files.openForReading(name);
    case Opening::New:
      return files.create(name);
    case Opening::ReadWrite:
      break;
  }
  return files.open(name);
}

}  // namespace

RecordFile::RecordFile(platform::FileSystem& files, const std::string& name, Opening opening)
    : files_(files), handle_(opened(files, name, opening)) {
  // A constructor that throws gets no destructor call, so the handle is closed here.
  try {
    length_ = files_.size(handle_);
  } catch (...) {
    files_.close(handle_);
    throw;
  }
}

RecordFile::~RecordFile() { files_.close(handle_); }

AddressRecord RecordFile::read(long long n) {
  AddressRecord record;
  if (n < 1 || n > recordCount()) return record;
  const long long held = static_cast<long long>(ahead_.size() / RecordSize);
  // With records 1 to 4096 held, asking for 4097 reads a new block that starts there.
  if (aheadFirst_ == 0 || n < aheadFirst_ || n >= aheadFirst_ + held) {
    const long long count = std::min(BlockRecords, recordCount() - n + 1);
    ahead_.resize(static_cast<std::size_t>(count) * RecordSize);
    const std::size_t got = files_.readAt(handle_, offsetOf(n), ahead_.data(), ahead_.size());
    ahead_.resize(got - got % RecordSize);
    aheadFirst_ = n;
    // The empty block holds no number, so the next read tries the file again.
    if (ahead_.empty()) return record;  // the file was cut short behind the program's back
  }
  std::memcpy(record.bytes.data(), ahead_.data() + offsetOf(n - aheadFirst_ + 1), RecordSize);
  return record;
}

void RecordFile::write(long long n, const AddressRecord& record) {
  files_.writeAt(handle_, offsetOf(n), record.bytes.data(), RecordSize);
  files_.sync(handle_);
  // Rewriting an earlier record must not shrink the length.
  length_ = std::max<std::uint64_t>(length_, offsetOf(n + 1));
  const long long held = static_cast<long long>(ahead_.size() / RecordSize);
  // Without this copy a later read would return the old record from the block.
  if (aheadFirst_ != 0 && n >= aheadFirst_ && n < aheadFirst_ + held)
    std::memcpy(ahead_.data() + offsetOf(n - aheadFirst_ + 1), record.bytes.data(), RecordSize);
}

void RecordFile::scan(const std::function<void(std::string_view records)>& visit) {
  const long long total = recordCount();
  std::vector<char> block;
  for (long long first = 1; first <= total; first += BlockRecords) {
    const long long count = std::min(BlockRecords, total - first + 1);
    block.resize(static_cast<std::size_t>(count) * RecordSize);
    const std::size_t got = files_.readAt(handle_, offsetOf(first), block.data(), block.size());
    // The view is valid only during the call, as the next round reuses the block.
    visit(std::string_view(block.data(), got - got % RecordSize));
    if (got < block.size()) return;  // cut short behind the program's back
  }
}

void RecordFile::appendUnsynced(std::string_view records) {
  files_.writeAt(handle_, length_, records.data(), records.size());
  length_ += records.size();
}

void RecordFile::sync() { files_.sync(handle_); }

}  // namespace markat::db

#include "model/lists/RecordFile.h"

namespace markat::db {

RecordFile::RecordFile(platform::FileSystem& files, const std::string& name)
    : files_(files), handle_(files.open(name)) {}

RecordFile::~RecordFile() { files_.close(handle_); }

long long RecordFile::recordCount() { return static_cast<long long>(files_.size(handle_) / RecordSize); }

AddressRecord RecordFile::read(long long n) {
  AddressRecord record;
  if (n >= 1 && n <= recordCount())
    files_.readAt(handle_, static_cast<std::uint64_t>(n - 1) * RecordSize, record.bytes.data(), RecordSize);
  return record;
}

void RecordFile::writeUnsynced(long long n, const AddressRecord& record) {
  files_.writeAt(handle_, static_cast<std::uint64_t>(n - 1) * RecordSize, record.bytes.data(), RecordSize);
}

void RecordFile::write(long long n, const AddressRecord& record) {
  writeUnsynced(n, record);
  sync();
}

void RecordFile::sync() { files_.sync(handle_); }

}  // namespace markat::db

#include "model/lists/AddressDatabase.h"

#include <algorithm>
#include <limits>

namespace markat::db {
namespace {

std::int16_t asCount(long long records) {
  return static_cast<std::int16_t>(std::min<long long>(records, std::numeric_limits<std::int16_t>::max()));
}

void requirePlainName(const std::string& name) {
  // A hand-edited settings file must not lead outside the data directory.
  if (!isPlainFileName(name))
    throw platform::IoError(platform::IoCondition::Other, "\"" + name + "\" is not a list file name");
}

}  // namespace

bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void AddressDatabase::openList(const std::string& name) {
  requirePlainName(name);
  closeList();
  file_ = std::make_unique<RecordFile>(files_, name);
  long long count = file_->recordCount();
  recordCount_ = asCount(count);
  table_.fill(AddressRecord{});
  for (long long n = 1; n <= std::min<long long>(count, MaxRecords); ++n) table_[n] = file_->read(n);
  fileName_ = name;
}

void AddressDatabase::closeList() { file_.reset(); }

AddressRecord AddressDatabase::readRecord(int n) {
  if (!file_ || n < 1) return AddressRecord{};
  return file_->read(n);
}

void AddressDatabase::writeRecord(int n, const AddressRecord& record) {
  if (!file_ || n < 1) return;
  file_->write(n, record);
  if (n <= MaxRecords) table_[n] = record;
  recordCount_ = asCount(file_->recordCount());
}

void AddressDatabase::compactList(const std::string& name) {
  requirePlainName(name);
  // The temporary file itself cannot be rebuilt through itself; it is left as it is.
  if (name == CompactionTempFile) return;
  {
    // Streamed record by record, so that any number of kept records survives; the
    // list is replaced by one rename once the new file is on disk, so a crash leaves
    // either the old list or the new one whole.
    RecordFile list(files_, name);
    files_.remove(CompactionTempFile);
    RecordFile temp(files_, CompactionTempFile);
    const long long n = list.recordCount();
    long long k = 0;
    for (long long i = 1; i <= n; ++i) {
      AddressRecord record = list.read(i);
      if (!isDeletedRecord(record)) temp.writeUnsynced(++k, record);
    }
    temp.sync();
  }
  files_.rename(CompactionTempFile, name);
  files_.syncDirectory();
}

}  // namespace markat::db

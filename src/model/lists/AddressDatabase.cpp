#include "model/lists/AddressDatabase.h"

#include <algorithm>
#include <cstring>

namespace markat::db {
namespace {

void requirePlainName(const std::string& name) {
  // A hand-edited settings file must not lead outside the data directory.
  if (!isPlainFileName(name))
    throw platform::IoError(platform::IoCondition::Other, "\"" + name + "\" is not a list file name");
}

bool holdsLineEnd(std::string_view bytes) {
  return std::memchr(bytes.data(), '\r', bytes.size()) != nullptr ||
         std::memchr(bytes.data(), '\n', bytes.size()) != nullptr;
}

struct Survey {
  ListDamage damage = ListDamage::None;
  long long deleted = 0;
};

// One pass over the list: its damage and its deleted records. Each block of records is
// also handed to more, for the caller's own use of the same read.
Survey survey(RecordFile& file, const std::function<void(std::string_view)>& more = {}) {
  Survey found;
  bool lineEnds = false;
  file.scan([&](std::string_view records) {
    lineEnds = lineEnds || holdsLineEnd(records);
    for (std::size_t at = 0; at < records.size(); at += RecordSize)
      if (isDeletedRecord(records.substr(at, RecordSize))) ++found.deleted;
    if (more) more(records);
  });
  if (lineEnds)
    found.damage = ListDamage::LineEnds;
  else if (file.length() % RecordSize != 0)
    found.damage = ListDamage::PartialRecord;
  return found;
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
  recordCount_ = file_->recordCount();
  table_.fill(AddressRecord{});
  long long loaded = 0;
  damage_ = survey(*file_, [&](std::string_view records) {
              for (std::size_t at = 0; at < records.size() && loaded < MaxRecords; at += RecordSize)
                std::memcpy(table_[++loaded].bytes.data(), records.data() + at, RecordSize);
            }).damage;
  fileName_ = name;
}

void AddressDatabase::closeList() {
  file_.reset();
  damage_ = ListDamage::None;
}

AddressRecord AddressDatabase::readRecord(long long n) {
  if (!file_ || n < 1) return AddressRecord{};
  return file_->read(n);
}

void AddressDatabase::writeRecord(long long n, const AddressRecord& record) {
  if (!file_ || n < 1) return;
  if (isReadOnly())
    throw platform::IoError(platform::IoCondition::Other, fileName_ + " is only read in this run");
  file_->write(n, record);
  if (n <= MaxRecords) table_[n] = record;
  recordCount_ = file_->recordCount();
}

void AddressDatabase::compactList(const std::string& name) {
  requirePlainName(name);
  // The temporary file itself cannot be rebuilt through itself; it is left as it is.
  if (name == CompactionTempFile || !files_.exists(name)) return;
  {
    RecordFile list(files_, name, Opening::ReadOnly);
    const Survey found = survey(list);
    if (found.damage != ListDamage::None || found.deleted == 0) {
      // What an interrupted compaction left behind goes all the same.
      if (files_.exists(CompactionTempFile)) files_.remove(CompactionTempFile);
      return;
    }

    // The list is replaced by one rename once the new file is on disk, so a crash leaves
    // either the old list or the new one whole.
    RecordFile temp(files_, CompactionTempFile, Opening::New);
    try {
      std::string kept;
      list.scan([&](std::string_view records) {
        kept.clear();
        for (std::size_t at = 0; at < records.size(); at += RecordSize)
          if (!isDeletedRecord(records.substr(at, RecordSize))) kept.append(records.data() + at, RecordSize);
        temp.appendUnsynced(kept);
      });
      temp.sync();
    } catch (...) {
      // A compaction given up leaves no copy of the addresses behind.
      files_.remove(CompactionTempFile);
      throw;
    }
  }
  files_.rename(CompactionTempFile, name);
  files_.syncDirectory();
}

ListDamage listDamage(platform::FileSystem& files, const std::string& name) {
  RecordFile file(files, name, Opening::ReadOnly);
  return survey(file).damage;
}

}  // namespace markat::db

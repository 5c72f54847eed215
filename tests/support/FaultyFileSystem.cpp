#include "support/FaultyFileSystem.h"

namespace markat::test {
namespace {

const char* verbFor(FileOp op) {
  switch (op) {
    case FileOp::Open:
      return "opening";
    case FileOp::Touch:
      return "creating";
    case FileOp::Remove:
      return "deleting";
    case FileOp::Rename:
      return "renaming";
    case FileOp::Size:
    case FileOp::ReadAt:
    case FileOp::Exists:
    case FileOp::ReadFile:
    case FileOp::ListLists:
      return "reading";
    default:
      return "writing";
  }
}

}  // namespace

void FaultyFileSystem::failNext(FileOp op, int errnum, int times, std::string name) {
  faults_.push_back({op, errnum, times, std::move(name)});
}

int FaultyFileSystem::failures(FileOp op) const {
  auto it = failures_.find(op);
  return it == failures_.end() ? 0 : it->second;
}

void FaultyFileSystem::maybeFail(FileOp op, const std::string& name) {
  for (Fault& fault : faults_) {
    if (fault.op != op || fault.remaining <= 0) continue;
    if (!fault.name.empty() && fault.name != name) continue;
    --fault.remaining;
    ++failures_[op];
    throw platform::fileError(fault.errnum, verbFor(op), name.empty() ? "a file" : name);
  }
}

FaultyFileSystem::Handle FaultyFileSystem::open(const std::string& name) {
  maybeFail(FileOp::Open, name);
  return inner_.open(name);
}
std::uint64_t FaultyFileSystem::size(Handle handle) {
  maybeFail(FileOp::Size);
  return inner_.size(handle);
}
std::size_t FaultyFileSystem::readAt(Handle handle, std::uint64_t offset, char* buffer, std::size_t n) {
  maybeFail(FileOp::ReadAt);
  return inner_.readAt(handle, offset, buffer, n);
}
void FaultyFileSystem::writeAt(Handle handle, std::uint64_t offset, const char* data, std::size_t n) {
  maybeFail(FileOp::WriteAt);
  inner_.writeAt(handle, offset, data, n);
}
void FaultyFileSystem::sync(Handle handle) {
  maybeFail(FileOp::Sync);
  inner_.sync(handle);
}
void FaultyFileSystem::touch(const std::string& name) {
  maybeFail(FileOp::Touch, name);
  inner_.touch(name);
}
bool FaultyFileSystem::exists(const std::string& name) {
  maybeFail(FileOp::Exists, name);
  return inner_.exists(name);
}
std::string FaultyFileSystem::readFile(const std::string& name) {
  maybeFail(FileOp::ReadFile, name);
  return inner_.readFile(name);
}
void FaultyFileSystem::replaceFile(const std::string& name, std::string_view bytes) {
  maybeFail(FileOp::ReplaceFile, name);
  inner_.replaceFile(name, bytes);
}
void FaultyFileSystem::remove(const std::string& name) {
  maybeFail(FileOp::Remove, name);
  inner_.remove(name);
}
void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  maybeFail(FileOp::Rename, from);
  inner_.rename(from, to);
}
void FaultyFileSystem::syncDirectory() {
  maybeFail(FileOp::SyncDirectory);
  inner_.syncDirectory();
}
std::vector<platform::DirectoryEntry> FaultyFileSystem::listLists() {
  maybeFail(FileOp::ListLists);
  return inner_.listLists();
}

}  // namespace markat::test

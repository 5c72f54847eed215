#pragma once
// A FileSystem that passes every call to another one, except the calls it has been told
// to fail: the next N calls of one operation (on one file, if named) fail with an errno,
// as the disk would have failed them.
#include <map>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace markat::test {

enum class FileOp {
  Open, Size, ReadAt, WriteAt, Sync, Touch, Exists, ReadFile, ReplaceFile, Remove, Rename, SyncDirectory, ListLists
};

class FaultyFileSystem : public platform::FileSystem {
 public:
  explicit FaultyFileSystem(platform::FileSystem& inner) : inner_(inner) {}

  // The next `times` calls of op fail with errnum; with a name, only the calls on that
  // file count (the first name for rename; operations on handles have no name).
  void failNext(FileOp op, int errnum, int times = 1, std::string name = "");
  // Calls of op that have been failed so far.
  int failures(FileOp op) const;

  Handle open(const std::string& name) override;
  void close(Handle handle) noexcept override { inner_.close(handle); }
  std::uint64_t size(Handle handle) override;
  std::size_t readAt(Handle handle, std::uint64_t offset, char* buffer, std::size_t n) override;
  void writeAt(Handle handle, std::uint64_t offset, const char* data, std::size_t n) override;
  void sync(Handle handle) override;
  void touch(const std::string& name) override;
  bool exists(const std::string& name) override;
  std::string readFile(const std::string& name) override;
  void replaceFile(const std::string& name, std::string_view bytes) override;
  void remove(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  void syncDirectory() override;
  std::vector<platform::DirectoryEntry> listLists() override;

 private:
  struct Fault {
    FileOp op;
    int errnum;
    int remaining;
    std::string name;
  };
  // Throws the fault's IoError if a fault is armed for this call.
  void maybeFail(FileOp op, const std::string& name = "");

  platform::FileSystem& inner_;
  std::vector<Fault> faults_;
  std::map<FileOp, int> failures_;
};

}  // namespace markat::test

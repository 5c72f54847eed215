#pragma once
// The files of the data directory (the program's current directory). Every operation
// either succeeds or throws IoError; none fails silently.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/IoError.h"

namespace markat::platform {

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

class FileSystem {
 public:
  using Handle = int;
  virtual ~FileSystem() = default;

  // Opens a file for reading and writing, creating it empty if missing, never truncating.
  virtual Handle open(const std::string& name) = 0;
  // Opens an existing file for reading alone, so that it is read on a read-only disk too.
  virtual Handle openForReading(const std::string& name) = 0;
  // Creates a new file for reading and writing, never through a link: a file an earlier
  // run left at the name is removed first; anything else there (a link, another user's
  // file) makes the call fail, naming it.
  virtual Handle create(const std::string& name) = 0;
  // Errors on close are not reported: every write that matters has been synced before.
  virtual void close(Handle handle) noexcept = 0;
  virtual std::uint64_t size(Handle handle) = 0;
  // Reads up to n bytes at offset; returns how many there were.
  virtual std::size_t readAt(Handle handle, std::uint64_t offset, char* buffer, std::size_t n) = 0;
  // A write that fails after extending the file is cut back off, so that the file keeps
  // its old length.
  virtual void writeAt(Handle handle, std::uint64_t offset, const char* data, std::size_t n) = 0;
  // Makes the written data durable.
  virtual void sync(Handle handle) = 0;

  // Creates an empty file if missing; an existing file is left untouched.
  virtual void touch(const std::string& name) = 0;
  virtual bool exists(const std::string& name) = 0;
  virtual std::string readFile(const std::string& name) = 0;
  // Replaces the whole file so that a crash leaves either the old or the new contents:
  // a temporary file, synced, renamed over the old one (see FileReplacement.h).
  virtual void replaceFile(const std::string& name, std::string_view bytes) = 0;
  virtual void remove(const std::string& name) = 0;
  // Renames, replacing any file of the new name in one step.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // Makes renames and creations in the directory durable.
  virtual void syncDirectory() = 0;
  // The entries whose names end in ".LST", in the order the directory lists them.
  virtual std::vector<DirectoryEntry> listLists() = 0;
};

// The files of one directory on disk.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string directory);

  Handle open(const std::string& name) override;
  Handle openForReading(const std::string& name) override;
  Handle create(const std::string& name) override;
  void close(Handle handle) noexcept override;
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
  std::vector<DirectoryEntry> listLists() override;

  const std::string& directory() const { return directory_; }

 private:
  std::string path(const std::string& name) const;
  Handle named(int fd, const std::string& name);
  // The name a handle was opened by, so that a fault names its file.
  std::string nameOf(Handle handle) const;
  std::string directory_;
  std::map<Handle, std::string> names_;
};

// The operations of a FileSystem, as the layers that wrap one tell them apart.
enum class FileOperation {
  Open, Size, ReadAt, WriteAt, Sync, Touch, Exists, ReadFile, ReplaceFile, Remove, Rename, SyncDirectory, ListLists,
  OpenForReading, Create
};

// A call handed to a hook without copying it: valid only while the hook runs.
class InnerCall {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cv_t<F>, InnerCall>)
  explicit InnerCall(F& call) : call_(&call), invoke_([](void* f) { (*static_cast<F*>(f))(); }) {}
  void operator()() const { invoke_(call_); }

 private:
  void* call_;
  void (*invoke_)(void*);
};

// Passes every operation to another file system through one hook, so that a layer which
// treats all operations alike overrides the hook and nothing else.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  Handle open(const std::string& name) override;
  Handle openForReading(const std::string& name) override;
  Handle create(const std::string& name) override;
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
  std::vector<DirectoryEntry> listLists() override;

 protected:
  // Runs the call to the inner file system. The name is the file the operation works on
  // (the old name for a rename), empty for operations on handles and on the directory.
  virtual void around(FileOperation operation, const std::string& name, InnerCall call) {
    (void)operation, (void)name;
    call();
  }

 private:
  template <class F>
  auto forward(FileOperation operation, const std::string& name, F&& call) -> decltype(call());

  FileSystem& inner_;
};

// Hands every fault of the inner file system to a FaultHandler and repeats the failed
// operation when the handler returns, so callers see only operations that succeeded.
class RetryingFileSystem : public ForwardingFileSystem {
 public:
  RetryingFileSystem(FileSystem& inner, FaultHandler& handler) : ForwardingFileSystem(inner), handler_(handler) {}

 protected:
  void around(FileOperation operation, const std::string& name, InnerCall call) override;

 private:
  FaultHandler& handler_;
};

}  // namespace markat::platform

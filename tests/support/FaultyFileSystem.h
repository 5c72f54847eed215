#pragma once
// A FileSystem that passes every call to another one, except the calls it has been told
// to fail: the next N calls of one operation (on one file, if named) fail with an errno,
// as the disk would have failed them. It also counts the calls of each operation.
#include <map>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace markat::test {

using FileOp = platform::FileOperation;

class FaultyFileSystem : public platform::ForwardingFileSystem {
 public:
  explicit FaultyFileSystem(platform::FileSystem& inner) : ForwardingFileSystem(inner) {}

  // The next `times` calls of op fail with errnum; with a name, only the calls on that
  // file count (the first name for rename; operations on handles have no name).
  void failNext(FileOp op, int errnum, int times = 1, std::string name = "");
  // Calls of op that have been failed so far.
  int failures(FileOp op) const;
  // Calls of op so far, failed or not; with a name, only those on that file.
  int calls(FileOp op, const std::string& name = "") const;

 protected:
  void around(FileOp op, const std::string& name, platform::InnerCall call) override;

 private:
  struct Fault {
    FileOp op;
    int errnum;
    int remaining;
    std::string name;
  };
  struct Call {
    FileOp op;
    std::string name;
  };

  std::vector<Fault> faults_;
  std::map<FileOp, int> failures_;
  std::vector<Call> calls_;
};

}  // namespace markat::test

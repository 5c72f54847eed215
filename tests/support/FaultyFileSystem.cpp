/*
 * Makes chosen file operations fail on demand and keeps a record of the calls made. failNext()
 * queues a fault, and around() wraps an operation: it notes the call, throws if a queued fault
 * matches, and otherwise lets the operation go ahead.
 */
#include "support/FaultyFileSystem.h"

#include <algorithm>

namespace markat::test {
namespace {

const char* verbFor(FileOp op) {
  switch (op) {
    case FileOp::Open:
      return "opening";
    case FileOp::Touch:
    case FileOp::Create:
      return "creating";
    case FileOp::Remove:
      return "deleting";
    case FileOp::Rename:
      return "renaming";
    case FileOp::Size:
    case FileOp::ReadAt:
    case FileOp::Exists:
    case FileOp::ReadFile:
    case FileOp::OpenForReading:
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

int FaultyFileSystem::calls(FileOp op, const std::string& name) const {
  // Failed calls count too, since around() records a call before it looks for a fault. An empty
  // name counts the operation on any file.
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) {
    return call.op == op && (name.empty() || call.name == name);
  }));
}

void FaultyFileSystem::around(FileOp op, const std::string& name, platform::InnerCall call) {
  calls_.push_back({op, name});
  for (Fault& fault : faults_) {
    // The earliest matching fault with failures left is used up first; one queued with times 2
    // fails two matching calls and is then passed over.
    if (fault.op != op || fault.remaining <= 0) continue;
    if (!fault.name.empty() && fault.name != name) continue;
    --fault.remaining;
    ++failures_[op];
    // Thrown before call(), so the wrapped operation does not happen at all.
    throw platform::fileError(fault.errnum, verbFor(op), name.empty() ? "a file" : name);
  }
  call();
}

}  // namespace markat::test

/*
 * Runs the file operations inside the around hook: each method packs its call to inner_ into a
 * lambda and hands it to forward with an operation code and a name. forward passes these to
 * around, which decides when and how often the call runs, then brings the result back. The lambdas
 * capture by reference, so the arguments must stay valid until around is done.
 */
#include <optional>
#include <type_traits>

#include "platform/FileSystem.h"

namespace markat::platform {

// Void calls go straight to around; others leave their result in a local, since nothing around
// returns is used. An around that returns normally must have run the call at least once, because
// the result is then read unconditionally; giving up means throwing.
template <class F>
auto ForwardingFileSystem::forward(FileOperation operation, const std::string& name, F&& call)
    -> decltype(call()) {
  using Result = decltype(call());
  if constexpr (std::is_void_v<Result>) {
    around(operation, name, InnerCall(call));
  } else {
    // The hook may run the call more than once; the last run's result counts.
    std::optional<Result> result;
    auto keep = [&] { result = call(); };
    around(operation, name, InnerCall(keep));
    // Without the move, a file's text or a directory listing would be copied out of the optional.
    return std::move(*result);
  }
}

namespace {
const std::string kNoName;
}  // namespace

FileSystem::Handle ForwardingFileSystem::open(const std::string& name) {
  return forward(FileOperation::Open, name, [&] { return inner_.open(name); });
}
FileSystem::Handle ForwardingFileSystem::openForReading(const std::string& name) {
  return forward(FileOperation::OpenForReading, name, [&] { return inner_.openForReading(name); });
}
FileSystem::Handle ForwardingFileSystem::create(const std::string& name) {
  return forward(FileOperation::Create, name, [&] { return inner_.create(name); });
}
std::uint64_t ForwardingFileSystem::size(Handle handle) {
  return forward(FileOperation::Size, kNoName, [&] { return inner_.size(handle); });
}
std::size_t ForwardingFileSystem::readAt(Handle handle, std::uint64_t offset, char* buffer, std::size_t n) {
  // A repeated run gets the same offset and buffer, so it starts over instead of continuing after
  // the bytes already read.
  return forward(FileOperation::ReadAt, kNoName, [&] { return inner_.readAt(handle, offset, buffer, n); });
}
void ForwardingFileSystem::writeAt(Handle handle, std::uint64_t offset, const char* data, std::size_t n) {
  forward(FileOperation::WriteAt, kNoName, [&] { inner_.writeAt(handle, offset, data, n); });
}
void ForwardingFileSystem::sync(Handle handle) {
  forward(FileOperation::Sync, kNoName, [&] { inner_.sync(handle); });
}
void ForwardingFileSystem::touch(const std::string& name) {
  forward(FileOperation::Touch, name, [&] { inner_.touch(name); });
}
bool ForwardingFileSystem::exists(const std::string& name) {
  return forward(FileOperation::Exists, name, [&] { return inner_.exists(name); });
}
std::string ForwardingFileSystem::readFile(const std::string& name) {
  return forward(FileOperation::ReadFile, name, [&] { return inner_.readFile(name); });
}
void ForwardingFileSystem::replaceFile(const std::string& name, std::string_view bytes) {
  forward(FileOperation::ReplaceFile, name, [&] { inner_.replaceFile(name, bytes); });
}
void ForwardingFileSystem::remove(const std::string& name) {
  forward(FileOperation::Remove, name, [&] { inner_.remove(name); });
}
void ForwardingFileSystem::rename(const std::string& from, const std::string& to) {
  // The hook is told only the old name; the new one reaches just the inner call.
  forward(FileOperation::Rename, from, [&] { inner_.rename(from, to); });
}
void ForwardingFileSystem::syncDirectory() {
  forward(FileOperation::SyncDirectory, kNoName, [&] { inner_.syncDirectory(); });
}
std::vector<DirectoryEntry> ForwardingFileSystem::listLists() {
  return forward(FileOperation::ListLists, kNoName, [&] { return inner_.listLists(); });
}

}  // namespace markat::platform

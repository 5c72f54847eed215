#include "platform/FileSystem.h"

namespace markat::platform {

FileSystem::Handle RetryingFileSystem::open(const std::string& name) {
  return retryOnFault(handler_, [&] { return inner_.open(name); });
}
std::uint64_t RetryingFileSystem::size(Handle handle) {
  return retryOnFault(handler_, [&] { return inner_.size(handle); });
}
std::size_t RetryingFileSystem::readAt(Handle handle, std::uint64_t offset, char* buffer, std::size_t n) {
  return retryOnFault(handler_, [&] { return inner_.readAt(handle, offset, buffer, n); });
}
void RetryingFileSystem::writeAt(Handle handle, std::uint64_t offset, const char* data, std::size_t n) {
  retryOnFault(handler_, [&] { inner_.writeAt(handle, offset, data, n); });
}
void RetryingFileSystem::sync(Handle handle) {
  retryOnFault(handler_, [&] { inner_.sync(handle); });
}
void RetryingFileSystem::touch(const std::string& name) {
  retryOnFault(handler_, [&] { inner_.touch(name); });
}
bool RetryingFileSystem::exists(const std::string& name) {
  return retryOnFault(handler_, [&] { return inner_.exists(name); });
}
std::string RetryingFileSystem::readFile(const std::string& name) {
  return retryOnFault(handler_, [&] { return inner_.readFile(name); });
}
void RetryingFileSystem::replaceFile(const std::string& name, std::string_view bytes) {
  retryOnFault(handler_, [&] { inner_.replaceFile(name, bytes); });
}
void RetryingFileSystem::remove(const std::string& name) {
  retryOnFault(handler_, [&] { inner_.remove(name); });
}
void RetryingFileSystem::rename(const std::string& from, const std::string& to) {
  retryOnFault(handler_, [&] { inner_.rename(from, to); });
}
void RetryingFileSystem::syncDirectory() {
  retryOnFault(handler_, [&] { inner_.syncDirectory(); });
}
std::vector<DirectoryEntry> RetryingFileSystem::listLists() {
  return retryOnFault(handler_, [&] { return inner_.listLists(); });
}

}  // namespace markat::platform

#pragma once
// A file import names, read as a stream: from the start again by seeking, or (a pipe, a
// device) from the copy kept of what was read. Past exchange::MaxImportBytes, or when it
// cannot be read, it throws CommandFailure naming the path as the user gave it.
#include <string>

#include "model/exchange/ByteSource.h"

namespace markat::app {

class ImportSource : public exchange::ByteSource {
 public:
  ImportSource(const std::string& directory, const std::string& path);
  ~ImportSource() override;
  ImportSource(const ImportSource&) = delete;
  ImportSource& operator=(const ImportSource&) = delete;

  std::size_t read(char* buffer, std::size_t size) override;
  void rewind() override;

 private:
  [[noreturn]] void fail(const std::string& reason) const;
  [[noreturn]] void tooLarge() const;

  std::string path_;
  int fd_ = -1;
  bool seekable_ = false;
  std::size_t read_ = 0;  // bytes taken from the file in this pass
  // A stream that cannot seek: what was read, and how far the pass after a rewind is.
  std::string kept_;
  std::size_t replayed_ = 0;
  bool replaying_ = false;
};

}  // namespace markat::app

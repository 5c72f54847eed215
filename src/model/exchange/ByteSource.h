#pragma once
// Where an address-book file's bytes come from: read in blocks, and from the start again,
// so that a file of any size is read in constant memory.
#include <cstddef>
#include <string_view>

namespace markat::exchange {

// Import reads no file past this size: anything larger is no address book.
inline constexpr std::size_t MaxImportBytes = std::size_t{1} << 30;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 at the end.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // Back to the first byte.
  virtual void rewind() = 0;
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override;
  void rewind() override { at_ = 0; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace markat::exchange

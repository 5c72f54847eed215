#pragma once
// Where printer bytes go: a printer port, or a buffer for whoever wants the bytes.
#include <string>
#include <string_view>

namespace markat::print {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void send(std::string_view bytes) = 0;
};

// Keeps every byte sent, in order.
class StringSink : public ByteSink {
 public:
  void send(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace markat::print

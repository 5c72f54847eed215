#pragma once
// A capture file as a printer: each finished job is appended to it whole.
#include <string>
#include <string_view>

#include "platform/PrinterPort.h"

namespace markat::platform {

class CaptureFilePort : public PrinterPort {
 public:
  explicit CaptureFilePort(std::string path) : path_(std::move(path)) {}
  // The job is collected here, so an abandoned job leaves nothing in the file.
  void write(std::string_view bytes) override { job_.append(bytes); }
  // Appends the job whole: the file is as it was or holds the whole job, even when the
  // program is killed on the way, so a repeat never leaves half a job before the whole
  // one. Faults are classified as for any file.
  void finish() override;

 private:
  std::string path_;
  std::string job_;
};

}  // namespace markat::platform

/*
 * Splits the path at its last slash and hands the collected job to appendWhole.
 */
#include "platform/CaptureFilePort.h"

#include "platform/FileReplacement.h"

namespace markat::platform {

void CaptureFilePort::finish() {
  const std::size_t slash = path_.rfind('/');
  if (slash == std::string::npos)
    appendWhole(".", path_, job_);
  else
    appendWhole(slash == 0 ? "/" : path_.substr(0, slash), path_.substr(slash + 1), job_);
  // Not reached when appendWhole throws, so the job is still held then.
  job_.clear();
}

}  // namespace markat::platform

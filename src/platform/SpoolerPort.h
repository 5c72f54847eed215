#pragma once
// The system print spooler (CUPS) as a printer: each finished job goes to `lp` as a raw
// job, started with an argument vector, never through a shell.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrinterPort.h"

namespace markat::platform {

// How long lp may take to accept a job before the scheduler counts as not answering.
constexpr int SpoolerTimeoutMs = 10000;

// The scheduler lp talks to, as the user would name it.
std::string schedulerName();

// The job's title in the queue, from its bytes.
using JobTitle = std::function<std::string(std::string_view job)>;

// Letters, digits, '_', '-' and '.', at most 127 of them, not beginning with '-': a
// name that can be neither an option of lp nor anything a shell would read.
bool isQueueName(std::string_view name);

// A print queue, checked once where it is read: the spooler and CUPS take no other.
class QueueName {
 public:
  // The default queue.
  QueueName() = default;
  // Nothing for a name isQueueName refuses.
  static std::optional<QueueName> of(std::string_view name);

  // Empty for the default queue.
  const std::string& text() const { return text_; }
  bool operator==(const QueueName&) const = default;

 private:
  explicit QueueName(std::string_view name) : text_(name) {}
  std::string text_;
};

class SpoolerPort : public PrinterPort {
 public:
  explicit SpoolerPort(QueueName queue = {}, JobTitle titleOf = {}, int timeoutMs = SpoolerTimeoutMs);
  // The job is collected here; an abandoned job is never handed over.
  void write(std::string_view bytes) override { job_.append(bytes); }
  // Runs `lp -o raw [-t TITLE] [-d QUEUE]` with the job on its standard input. A
  // scheduler that cannot be reached or does not answer, and lp failing to start, failing
  // or exiting non-zero, are a printer not responding; the job is kept for the repeat.
  void finish() override;

 private:
  std::string queue_;
  JobTitle titleOf_;
  int timeoutMs_;
  std::string job_;
};

}  // namespace markat::platform

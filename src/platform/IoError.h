#pragma once
// Faults of files and devices, as values the device error recovery can act on.
#include <stdexcept>
#include <string>

namespace markat::platform {

enum class IoCondition {
  PrinterNotResponding = 25,
  WriteProtected = 70,
  NotReady = 71,
  DiskFull = 1001,
  Other = 1002,            // anything the user cannot put right at the machine
  PrinterUnusable = 1003,  // a port that no key press can mend: the print job is given up
  NoPermission = 1004,     // the file or its directory may not be written by this user
};

struct IoError : std::runtime_error {
  // A fault told in one text.
  IoError(IoCondition condition, std::string message)
      : std::runtime_error(message), condition(condition), reason(std::move(message)) {}
  // A fault of a named file or printer destination; the message defaults to
  // "subject: reason".
  IoError(IoCondition condition, std::string subject, std::string reason, std::string message = {})
      : std::runtime_error(message.empty() ? subject + ": " + reason : message),
        condition(condition),
        subject(std::move(subject)),
        reason(std::move(reason)) {}

  // What failed and why, as the device error report shows it.
  std::string report() const { return subject.empty() ? reason : subject + ": " + reason; }

  IoCondition condition;
  std::string subject;  // the file or the destination; empty when the text says it all
  std::string reason;   // the system's text, or the spooler's own words
};

// The condition a failing file operation's errno stands for.
IoCondition classifyFileErrno(int errnum);

// An IoError for a file operation that failed with errnum, naming the file.
IoError fileError(int errnum, const std::string& operation, const std::string& name);

// Called for every failing operation of a retrying layer: returns to have the operation
// repeated, or throws to give it up.
class FaultHandler {
 public:
  virtual ~FaultHandler() = default;
  virtual void onFault(const IoError& error) = 0;
};

// Runs op until it succeeds, handing each fault to the handler first.
template <class Op>
auto retryOnFault(FaultHandler& handler, Op&& op) -> decltype(op()) {
  for (;;) {
    try {
      return op();
    } catch (const IoError& error) {
      handler.onFault(error);
    }
  }
}

}  // namespace markat::platform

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
  Other = 1002,  // anything the user cannot put right at the machine
};

struct IoError : std::runtime_error {
  IoError(IoCondition condition, std::string message)
      : std::runtime_error(std::move(message)), condition(condition) {}
  IoCondition condition;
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

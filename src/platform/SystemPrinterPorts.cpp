/*
 * Turns a port setting into a printer port whose output is a file. open() gets the port number
 * from portNumber, looks up that port's destination and returns a CaptureFilePort, which gathers
 * the job in memory on write() and appends it to its file on finish().
 */
#include "platform/SystemPrinterPorts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace markat::platform {
namespace {

// A capture file: the job is collected and appended whole when it is finished, so an
// abandoned job leaves nothing behind.
class CaptureFilePort : public PrinterPort {
 public:
  explicit CaptureFilePort(std::string path) : path_(std::move(path)) {}
  void write(std::string_view bytes) override { job_.append(bytes); }
  void finish() override {
    // O_APPEND puts each job after the earlier ones; an empty job still creates the file, since
    // the open comes first.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw IoError(IoCondition::PrinterNotResponding, path_ + ": " + std::strerror(errno));
    std::string_view rest = job_;
    while (!rest.empty()) {
      ssize_t done = ::write(fd, rest.data(), rest.size());
      if (done < 0 && errno == EINTR) continue;
      if (done < 0) {
        int saved = errno;
        ::close(fd);
        throw IoError(IoCondition::PrinterNotResponding, path_ + ": " + std::strerror(saved));
      }
      // write may take only part of the job; the rest goes in the next round.
      rest.remove_prefix(static_cast<std::size_t>(done));
    }
    ::close(fd);
    job_.clear();
  }

 private:
  std::string path_;
  std::string job_;
};

}  // namespace

int portNumber(const std::string& portSetting) {
  if (portSetting.size() != 5) return 0;
  std::string upper = portSetting;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // "lpt2:" gives 2, while "LPT1" without its colon and "LPT4:" give 0.
  if (upper.compare(0, 3, "LPT") != 0 || upper[4] != ':') return 0;
  return upper[3] >= '1' && upper[3] <= '3' ? upper[3] - '0' : 0;
}

SystemPrinterPorts::SystemPrinterPorts(std::string directory, std::array<std::string, 3> destinations)
    : directory_(std::move(directory)), destinations_(std::move(destinations)) {}

std::unique_ptr<PrinterPort> SystemPrinterPorts::open(const std::string& portSetting) {
  int n = portNumber(portSetting);
  if (n == 0) throw IoError(IoCondition::Other, "\"" + portSetting + "\" is not a printer port");
  // portNumber gave 1 to 3, so the index is 0 to 2.
  const std::string& destination = destinations_[n - 1];
  if (destination.empty())
    return std::make_unique<CaptureFilePort>(directory_ + "/LPT" + std::to_string(n) + ".PRN");
  return std::make_unique<CaptureFilePort>(destination);
}

}  // namespace markat::platform

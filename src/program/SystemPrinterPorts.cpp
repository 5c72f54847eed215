#include "program/SystemPrinterPorts.h"

#include <sys/stat.h>

#include "model/settings/PortDestination.h"
#include "program/RenderingPorts.h"
#include "platform/CaptureFilePort.h"
#include "platform/DevicePort.h"
#include "platform/SocketPort.h"
#include "platform/SpoolerPort.h"

namespace markat::app {

using namespace platform;

namespace {

// A device or a named pipe takes bytes as they come; a missing node under /dev is a
// printer that is unplugged, never a capture file to create there.
bool isDevicePath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return path.starts_with("/dev/");
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

// A fault of a channel, told by the destination the user gave; one that no key press
// can mend gives the job up instead of ending the program.
[[noreturn]] void rethrowNamed(const IoError& error, const std::string& destination) {
  IoCondition condition = error.condition == IoCondition::Other ? IoCondition::PrinterUnusable : error.condition;
  throw IoError(condition, destination, error.reason);
}

template <class Op>
auto namingFaults(const std::string& destination, Op&& op) -> decltype(op()) {
  try {
    return op();
  } catch (const IoError& error) {
    rethrowNamed(error, destination);
  }
}

// A channel whose faults name the destination it stands for.
class NamedPort : public PrinterPort {
 public:
  NamedPort(std::unique_ptr<PrinterPort> channel, std::string destination)
      : channel_(std::move(channel)), destination_(std::move(destination)) {}
  void write(std::string_view bytes) override { namingFaults(destination_, [&] { channel_->write(bytes); }); }
  void finish() override { namingFaults(destination_, [&] { channel_->finish(); }); }
  std::uint64_t held() const override { return channel_->held(); }
  std::uint64_t reached() const override { return channel_->reached(); }
  std::string handedOverAs() const override { return channel_->handedOverAs(); }
  std::vector<std::string> notices() const override { return channel_->notices(); }
  void setWaitCheck(WaitCheck check) override { channel_->setWaitCheck(std::move(check)); }

 private:
  std::unique_ptr<PrinterPort> channel_;
  std::string destination_;
};

std::unique_ptr<PrinterPort> openChannel(const std::string& directory, const std::string& destination,
                                         const render::PageOptions& pages) {
  if (auto rendering = openRenderingPort(destination, directory, pages)) return rendering;
  if (destination == "lp") return std::make_unique<SpoolerPort>("", printJobTitle);
  if (destination.starts_with("lp:")) {
    std::string queue = destination.substr(3);
    if (!isQueueName(queue)) throw IoError(IoCondition::Other, "not a print queue name");
    return std::make_unique<SpoolerPort>(queue, printJobTitle);
  }
  if (destination.starts_with("socket:")) {
    auto address = parseSocketAddress(std::string_view(destination).substr(7));
    if (!address) throw IoError(IoCondition::Other, "not a HOST or HOST:PORT");
    return std::make_unique<SocketPort>(*address);
  }
  std::string path = destination.starts_with('/') ? destination : directory + "/" + destination;
  if (isDevicePath(path)) return std::make_unique<DevicePort>(path);
  return std::make_unique<CaptureFilePort>(path);
}

// Whether openChannel would append the jobs to a file: no rendering, spooler or socket
// destination, and no device or pipe.
bool leadsToCaptureFile(const std::string& directory, const std::string& destination) {
  if (destination == "print" || destination == "lp") return false;
  for (const char* prefix : {"pdf:", "png:", "print:", "lp:", "socket:"})
    if (destination.starts_with(prefix)) return false;
  return !isDevicePath(destination.starts_with('/') ? destination : directory + "/" + destination);
}

}  // namespace

std::string shownDestination(const std::string& directory, int port, const std::string& destination) {
  if (!destination.empty() && leadsToCaptureFile(directory.empty() ? "." : directory, destination))
    return "file " + destination;
  return destinationText(port, destination);
}

int portNumber(const std::string& portSetting) {
  // The setting always carries the colon that a port name on the command line may leave out.
  return portSetting.ends_with(':') ? portOfName(portSetting) : 0;
}

SystemPrinterPorts::SystemPrinterPorts(std::string directory, std::array<std::string, 3> destinations,
                                       render::PageOptions pages, std::array<bool, 3> givenForThisRun)
    : directory_(std::move(directory)),
      destinations_(std::move(destinations)),
      pages_(pages),
      givenForThisRun_(givenForThisRun) {
  if (directory_.empty()) directory_ = ".";
}

bool SystemPrinterPorts::givenForThisRun(int port) const { return givenForThisRun_.at(static_cast<std::size_t>(port - 1)); }

void SystemPrinterPorts::lead(int port, const std::string& destination) {
  if (!givenForThisRun(port)) destinations_.at(static_cast<std::size_t>(port - 1)) = destination;
}

std::string SystemPrinterPorts::destination(int port) const {
  return shownDestination(directory_, port, destinations_.at(static_cast<std::size_t>(port - 1)));
}

std::unique_ptr<PrinterPort> SystemPrinterPorts::open(const std::string& portSetting) {
  // A hand-edited setting never becomes a path or a command.
  int n = portNumber(portSetting);
  if (n == 0) throw IoError(IoCondition::PrinterUnusable, portSetting, "not a printer port (LPT1:, LPT2: or LPT3:)");
  const std::string& given = destinations_[static_cast<std::size_t>(n - 1)];
  if (!given.empty()) return openDestination(directory_, given, pages_);
  return std::make_unique<NamedPort>(std::make_unique<CaptureFilePort>(directory_ + "/" + captureFileName(n)),
                                     destination(n));
}

std::unique_ptr<PrinterPort> openDestination(const std::string& directory, const std::string& destination,
                                             const render::PageOptions& pages) {
  return std::make_unique<NamedPort>(
      namingFaults(destination, [&] { return openChannel(directory, destination, pages); }), destination);
}

}  // namespace markat::app

#include "program/SystemPrinterPorts.h"

#include <sys/stat.h>

#include "model/text/AsciiCase.h"
#include "platform/CaptureFilePort.h"
#include "platform/DevicePort.h"
#include "platform/SocketPort.h"
#include "platform/SpoolerPort.h"

namespace markat::platform {
namespace {

// A device or a named pipe takes bytes as they come; a missing node under /dev is a
// printer that is unplugged, never a capture file to create there.
bool isDevicePath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return path.starts_with("/dev/");
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

}  // namespace

int portNumber(const std::string& portSetting) {
  if (portSetting.size() != 5) return 0;
  const std::string upper = app::upperAscii(portSetting);
  if (upper.compare(0, 3, "LPT") != 0 || upper[4] != ':') return 0;
  return upper[3] >= '1' && upper[3] <= '3' ? upper[3] - '0' : 0;
}

SystemPrinterPorts::SystemPrinterPorts(std::string directory, std::array<std::string, 3> destinations)
    : directory_(std::move(directory)), destinations_(std::move(destinations)) {
  if (directory_.empty()) directory_ = ".";
}

std::unique_ptr<PrinterPort> SystemPrinterPorts::open(const std::string& portSetting) {
  // A hand-edited setting never becomes a path or a command.
  int n = portNumber(portSetting);
  if (n == 0) throw IoError(IoCondition::Other, "\"" + portSetting + "\" is not a printer port");
  const std::string& destination = destinations_[static_cast<std::size_t>(n - 1)];
  if (destination.empty())
    return std::make_unique<CaptureFilePort>(directory_ + "/LPT" + std::to_string(n) + ".PRN");
  if (destination == "lp") return std::make_unique<SpoolerPort>("");
  if (destination.starts_with("lp:")) {
    std::string queue = destination.substr(3);
    if (!isQueueName(queue)) throw IoError(IoCondition::Other, destination + " is not a print queue name");
    return std::make_unique<SpoolerPort>(queue);
  }
  if (destination.starts_with("socket:")) {
    auto address = parseSocketAddress(std::string_view(destination).substr(7));
    if (!address) throw IoError(IoCondition::Other, destination + " is not a HOST or HOST:PORT");
    return std::make_unique<SocketPort>(*address);
  }
  std::string path = destination.starts_with('/') ? destination : directory_ + "/" + destination;
  if (isDevicePath(path)) return std::make_unique<DevicePort>(path);
  return std::make_unique<CaptureFilePort>(path);
}

}  // namespace markat::platform

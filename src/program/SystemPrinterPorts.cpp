/*
 * Maps LPT1: to LPT3: to destinations and opens the channel each one leads to. open() turns the
 * setting into a port number, looks up its destination string and has openChannel parse it and
 * build the matching port; an empty string gives the port's capture file instead. What it returns
 * is wrapped in a NamedPort, so that faults in writing and finishing carry the destination's name.
 * lead() changes the stored strings that open() and destination() read.
 */
#include "program/SystemPrinterPorts.h"

#include "model/settings/PortDestination.h"
#include "program/RenderingPorts.h"
#include "platform/CaptureFilePort.h"
#include "platform/DevicePort.h"
#include "platform/SocketPort.h"
#include "platform/SpoolerPort.h"

namespace markat::app {

using namespace platform;

namespace {

// A fault of a channel, told by the destination the user gave; one that no key press
// can mend gives the job up instead of ending the program.
[[noreturn]] void rethrowNamed(const IoError& error, const std::string& destination) {
  // Other becomes PrinterUnusable, while conditions such as PrinterNotResponding pass unchanged;
  // the reason is kept and the name becomes the destination.
  IoCondition condition = error.condition == IoCondition::Other ? IoCondition::PrinterUnusable : error.condition;
  throw IoError(condition, destination, error.reason);
}

// The return type follows op, so one wrapper serves both the void calls of NamedPort and the
// opening that returns a port. Exceptions other than IoError pass through untouched.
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
  // Takes ownership of the channel, which must not be null: the members call through it without a
  // test.
  NamedPort(std::unique_ptr<PrinterPort> channel, std::string destination)
      : channel_(std::move(channel)), destination_(std::move(destination)) {}
  void write(std::string_view bytes) override { namingFaults(destination_, [&] { channel_->write(bytes); }); }
  void finish() override { namingFaults(destination_, [&] { channel_->finish(); }); }
  std::uint64_t held() const override { return channel_->held(); }
  std::uint64_t reached() const override { return channel_->reached(); }
  std::string handedOverAs() const override { return channel_->handedOverAs(); }
  std::vector<std::string> notices() const override { return channel_->notices(); }
  // The check has to reach the channel, since that is where the waiting happens:
  // CupsPrintPort::finish() asks its own waitCheck(), not the wrapper's.
  void setWaitCheck(WaitCheck check) override { channel_->setWaitCheck(std::move(check)); }

 private:
  std::unique_ptr<PrinterPort> channel_;
  std::string destination_;
};

// Joins several lambdas into one object whose call operators overload each other, so std::visit
// picks by the type held.
template <class... Kinds>
struct Overloaded : Kinds... {
  using Kinds::operator()...;
};
// clang 14 does not deduce an aggregate's arguments by itself.
template <class... Kinds>
Overloaded(Kinds...) -> Overloaded<Kinds...>;

std::unique_ptr<PrinterPort> openChannel(const std::string& directory, const std::string& destination,
                                         const render::PageOptions& pages) {
  // Throws for a destination that cannot be read, before a channel is made; openDestination calls
  // this inside namingFaults, so that fault is named too.
  const Destination read = readableDestination(destination, directory);
  using Port = std::unique_ptr<PrinterPort>;
  // The typed lambdas win over the generic one for their own kinds. The generic one passes on the
  // whole variant, because openRenderingPort does its own choosing. A kind added to Destination
  // needs a lambda here or a branch there, as openRenderingPort returns nullptr for kinds it does
  // not know.
  return std::visit(
      Overloaded{
          [](const LpQueue& lp) -> Port { return std::make_unique<SpoolerPort>(lp.queue, printJobTitle); },
          [](const SocketPrinter& printer) -> Port { return std::make_unique<SocketPort>(printer.address); },
          [](const Device& device) -> Port { return std::make_unique<DevicePort>(device.path); },
          [](const CaptureFile& file) -> Port { return std::make_unique<CaptureFilePort>(file.path); },
          // pdf:, png: and print
          [&](const auto&) -> Port { return openRenderingPort(read, pages); },
      },
      read);
}

}  // namespace

std::string shownDestination(const std::string& directory, int port, const std::string& destination) {
  if (!destination.empty()) {
    // An unreadable destination gives no value here rather than an exception, so it can still be
    // shown, through destinationText. A capture file given as "out.prn" reads "file out.prn".
    const std::optional<Destination> read = readDestination(destination, directory).destination;
    if (read && std::holds_alternative<CaptureFile>(*read)) return "file " + destination;
  }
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
  // An empty directory would turn directory_ + "/" + name into a path at the root; "." keeps it in
  // the working directory.
  if (directory_.empty()) directory_ = ".";
}

// Ports count from 1 and the array from 0. A port outside 1 to 3 makes at() throw; 0 wraps round
// to a huge index and is caught the same way.
bool SystemPrinterPorts::givenForThisRun(int port) const { return givenForThisRun_.at(static_cast<std::size_t>(port - 1)); }

void SystemPrinterPorts::lead(int port, const std::string& destination) {
  // A destination from the command line outranks a later change for the whole run, and the call
  // then does nothing.
  if (!givenForThisRun(port)) destinations_.at(static_cast<std::size_t>(port - 1)) = destination;
}

std::string SystemPrinterPorts::destination(int port) const {
  return shownDestination(directory_, port, destinations_.at(static_cast<std::size_t>(port - 1)));
}

std::unique_ptr<PrinterPort> SystemPrinterPorts::open(const std::string& portSetting) {
  // A hand-edited setting never becomes a path or a command.
  int n = portNumber(portSetting);
  if (n == 0) throw IoError(IoCondition::PrinterUnusable, portSetting, "not a printer port (LPT1:, LPT2: or LPT3:)");
  // Indexing without at() is enough, as n is 1 to 3 once 0 has been refused.
  const std::string& given = destinations_[static_cast<std::size_t>(n - 1)];
  // With "LPT2:" n is 2 and slot 1 is read; if that is empty, the job goes to the capture file of
  // port 2 in directory_.
  if (!given.empty()) return openDestination(directory_, given, pages_);
  return std::make_unique<NamedPort>(std::make_unique<CaptureFilePort>(directory_ + "/" + captureFileName(n)),
                                     destination(n));
}

std::unique_ptr<PrinterPort> openDestination(const std::string& directory, const std::string& destination,
                                             const render::PageOptions& pages) {
  // Two layers name the faults: namingFaults covers those raised while the channel is opened,
  // NamedPort those of later writes and the finish.
  return std::make_unique<NamedPort>(
      namingFaults(destination, [&] { return openChannel(directory, destination, pages); }), destination);
}

}  // namespace markat::app

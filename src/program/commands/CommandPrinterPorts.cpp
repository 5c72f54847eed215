#include "program/commands/CommandPrinterPorts.h"

namespace markat::app {

CommandPrinterPorts::CommandPrinterPorts(const CommandContext& context, std::optional<std::string> to)
    : directory_(context.directory),
      to_(std::move(to)),
      system_(context.directory, {}),
      ports_(context.printers ? *context.printers : system_) {}

std::unique_ptr<platform::PrinterPort> CommandPrinterPorts::open(const std::string& portSetting) {
  return to_ ? platform::openDestination(directory_, *to_) : ports_.open(portSetting);
}

std::string CommandPrinterPorts::destination(int port) const { return to_ ? *to_ : ports_.destination(port); }

}  // namespace markat::app

/*
 * Decides where a command's print jobs lead. With a --to value, both methods ignore the port they
 * are asked about and answer for that value; without one, they forward to the context's factory
 * or, if it has none, to system_. Because ports_ may refer to system_, system_ is declared, and so
 * built, before it.
 */
#include "program/commands/CommandPrinterPorts.h"

namespace markat::app {

CommandPrinterPorts::CommandPrinterPorts(const CommandContext& context, std::optional<std::string> to,
                                         const PrinterOptions& printer)
    : directory_(context.directory),
      to_(std::move(to)),
      pages_(printer.pages),
      system_(context.directory, printer.destinations, printer.pages),
      ports_(context.printers ? *context.printers : system_) {}

std::unique_ptr<platform::PrinterPort> CommandPrinterPorts::open(const std::string& portSetting) {
  return to_ ? app::openDestination(directory_, *to_, pages_) : ports_.open(portSetting);
}

std::string CommandPrinterPorts::destination(int port) const { return to_ ? *to_ : ports_.destination(port); }

}  // namespace markat::app

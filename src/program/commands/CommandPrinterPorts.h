#pragma once
// The printer ports a command prints through: every port leads to DEST when --to gives
// one, else each leads where it does for the full-screen program (MARKAT.PRT).
#include <optional>
#include <string>

#include "platform/PrinterPort.h"
#include "program/PrinterOptions.h"
#include "program/SystemPrinterPorts.h"
#include "program/commands/CommandContext.h"

namespace markat::app {

class CommandPrinterPorts : public platform::PrinterPortFactory {
 public:
  CommandPrinterPorts(const CommandContext& context, std::optional<std::string> to, const PrinterOptions& printer);
  std::unique_ptr<platform::PrinterPort> open(const std::string& portSetting) override;
  std::string destination(int port) const override;

 private:
  std::string directory_;
  std::optional<std::string> to_;
  render::PageOptions pages_;
  app::SystemPrinterPorts system_;
  platform::PrinterPortFactory& ports_;
};

// A command has nobody to put a printer right and press a key: the first fault ends the job.
class FailingFaultHandler : public platform::FaultHandler {
 public:
  [[noreturn]] void onFault(const platform::IoError& error) override { throw error; }
};

}  // namespace markat::app

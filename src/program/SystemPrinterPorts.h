#pragma once
// The printer ports on this machine: each of LPT1: to LPT3: leads to a destination given
// on the command line or in the ports file (a capture file "LPTn.PRN" in the data
// directory when none is):
//   pdf:FILE | png:FILE  each job rendered into FILE, replacing the last one
//   print | print:QUEUE  each job rendered to PDF and printed through CUPS
//   lp | lp:QUEUE        the print spooler, as a raw job
//   socket:HOST[:PORT]   a network printer's raw port (9100)
//   a device or a named pipe, by its path; any other path: a capture file
// Relative paths are taken from the data directory.
#include <array>
#include <string>

#include "model/render/PageModel.h"
#include "platform/PrinterPort.h"

namespace markat::app {

class SystemPrinterPorts : public platform::PrinterPortFactory {
 public:
  // destinations[n - 1] is what LPTn: leads to; empty means the capture file "LPTn.PRN".
  // pages: what rendered jobs are drawn on.
  // givenForThisRun[n - 1]: LPTn's destination came from the command line.
  SystemPrinterPorts(std::string directory, std::array<std::string, 3> destinations, render::PageOptions pages = {},
                     std::array<bool, 3> givenForThisRun = {});
  std::unique_ptr<platform::PrinterPort> open(const std::string& portSetting) override;
  // As shownDestination reads it.
  std::string destination(int port) const override;
  bool givenForThisRun(int port) const override;
  void lead(int port, const std::string& destination) override;

 private:
  std::string directory_;
  std::array<std::string, 3> destinations_;
  render::PageOptions pages_;
  std::array<bool, 3> givenForThisRun_;
};

// Opens what a destination leads to, as --lptN and a command's --to give it (not empty);
// its faults name the destination. pages: what a rendering destination draws on.
std::unique_ptr<platform::PrinterPort> openDestination(const std::string& directory, const std::string& destination,
                                                       const render::PageOptions& pages = {});

// How port n's destination reads for the user: "file NAME" for a capture file (the
// port's own LPTn.PRN when it has none), else the destination as given.
std::string shownDestination(const std::string& directory, int port, const std::string& destination);

// 1 to 3 for "LPT1:" to "LPT3:" in any case, 0 for any other setting.
int portNumber(const std::string& portSetting);

}  // namespace markat::app

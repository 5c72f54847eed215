#pragma once
// A whole run of the program in-process: a temporary data directory, a scripted
// keyboard, printer ports that capture what they receive.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "program/Program.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedConsole.h"
#include "support/TempDir.h"

namespace markat::test {

// Ports that record each finished job; abandoned jobs are recorded apart.
class CapturePrinterPorts : public platform::PrinterPortFactory {
 public:
  std::unique_ptr<platform::PrinterPort> open(const std::string& portSetting) override;
  std::string destination(int port) const override { return "capture " + std::to_string(port); }

  std::vector<std::string> jobs;             // finished jobs, in order
  std::vector<std::string> abandoned;        // bytes of jobs dropped without finish()
  std::vector<std::string> portsOpened;      // the settings the jobs were opened with
  int openPorts = 0;                         // ports currently open
};

class Session {
 public:
  Session();
  // The program over the session's directory; build a new one for each run.
  app::Program& program(const std::string& commandTail = "");
  // Runs the program; fails the test with the screen if the script ran out.
  app::ProgramResult run(const std::string& commandTail = "");

  TempDir dir;
  platform::PosixFileSystem files{dir.path()};
  platform::ScriptedConsole keys;
  CapturePrinterPorts printers;

 private:
  std::unique_ptr<app::Program> program_;
};

// A list file of the given records.
std::string listBytes(std::initializer_list<std::initializer_list<std::string_view>> records);

}  // namespace markat::test

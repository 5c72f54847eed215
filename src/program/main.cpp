// markat: envelopes and address lists on an 80x25 terminal.
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "program/Program.h"
#include "program/commands/Commands.h"
#include "platform/DirectoryLock.h"
#include "platform/FileSystem.h"
#include "program/SystemPrinterPorts.h"
#include "platform/TerminalConsole.h"

namespace {

constexpr const char* kUsage =
    "Usage: markat [--lpt1 DEST] [--lpt2 DEST] [--lpt3 DEST] [MRKPC8]\n"
    "       markat --help | --version\n"
    "\n"
    "Keeps address lists (*.LST) and prints envelopes and listings in HP PCL.\n"
    "Runs in the current directory, which holds MARKAT.CFG, the lists and RETADDR.*.\n"
    "\n"
    "  MRKPC8          every printout selects the PC-8 symbol set\n"
    "  --lptN DEST     where printer port LPTN: leads (default: the file LPTN.PRN here):\n"
    "                    lp | lp:QUEUE      the print spooler, as a raw job\n"
    "                    socket:HOST[:PORT] a network printer's raw port (9100)\n"
    "                    /dev/usb/lp0 ...   a printer device or named pipe\n"
    "                    any other path     a capture file, each job appended\n"
    "  --help          this text\n"
    "  --version       the version\n";

struct CommandLine {
  std::array<std::string, 3> destinations;
  std::string commandTail;
};

bool parseCommandLine(int argc, char** argv, CommandLine& out, int& exitStatus) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs("\nCommands, run in the current directory without the full-screen program:\n", stdout);
      std::fputs(markat::app::commandUsage().c_str(), stdout);
      exitStatus = 0;
      return false;
    }
    if (arg == "--version") {
      std::puts("MARKAT 4.01");
      exitStatus = 0;
      return false;
    }
    if (arg == "--lpt1" || arg == "--lpt2" || arg == "--lpt3") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "markat: %s needs a destination\n%s", arg.c_str(), kUsage);
        exitStatus = 2;
        return false;
      }
      out.destinations[static_cast<std::size_t>(arg[5] - '1')] = argv[++i];
      continue;
    }
    if (arg.rfind("--", 0) == 0) {
      std::fprintf(stderr, "markat: unknown option %s\n%s", arg.c_str(), kUsage);
      exitStatus = 2;
      return false;
    }
    if (!tail.empty()) tail += ' ';
    tail += arg;
  }
  out.commandTail = tail;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A printer or spooler connection that goes away must fail its write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  if (auto status = markat::app::runCommand(std::vector<std::string>(argv + 1, argv + argc), {})) return *status;
  CommandLine commandLine;
  int exitStatus = 0;
  if (!parseCommandLine(argc, argv, commandLine, exitStatus)) return exitStatus;

  std::error_code noDirectory;
  const std::filesystem::path directory = std::filesystem::current_path(noDirectory);
  if (noDirectory) {
    std::fprintf(stderr, "markat: the current directory cannot be used (%s); change to an existing one\n",
                 noDirectory.message().c_str());
    return 1;
  }
  markat::platform::DirectoryLock lock(directory.string());
  if (!lock.acquired()) {
    std::fprintf(stderr, "markat: %s\n", lock.problem().c_str());
    return 1;
  }

  markat::platform::PosixFileSystem files(".");
  markat::platform::SystemPrinterPorts printers(".", commandLine.destinations);
  markat::app::ProgramResult result;
  try {
    markat::platform::TerminalConsole console;
    markat::app::Program program(console, files, printers, commandLine.commandTail);
    result = program.run();
    // SIGTERM, SIGHUP and SIGQUIT end the program through its Break path; say which it was.
    int signal = console.terminationSignal();
    if (result.exitStatus != 0 && signal != 0 && signal != SIGINT)
      result = {128 + signal, std::string("MARKAT ended (") + strsignal(signal) + ") without saving its settings."};
  } catch (const std::exception& error) {
    // The console has been destroyed on the way here, so the terminal is usable for this.
    std::fprintf(stderr, "markat: %s\n", error.what());
    return 1;
  }
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
  return result.exitStatus;
}

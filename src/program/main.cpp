// markat: envelopes and address lists on an 80x25 terminal.
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "program/Program.h"
#include "program/commands/Commands.h"
#include "platform/DirectoryLock.h"
#include "platform/FileSystem.h"
#include "program/PrinterOptions.h"
#include "program/SystemPrinterPorts.h"
#include "program/commands/CommandArguments.h"
#include "model/settings/PortsFile.h"
#include "platform/TerminalConsole.h"

namespace {

constexpr const char* kUsage =
    "Usage: markat [--lpt1 DEST] [--lpt2 DEST] [--lpt3 DEST] [--envelope SIZE] [--paper letter|a4] [MRKPC8]\n"
    "       markat COMMAND ...\n"
    "       markat --help | --version\n"
    "\n"
    "Keeps address lists (*.LST) and prints envelopes and listings in HP PCL.\n"
    "Runs in the current directory, which holds MARKAT.CFG, MARKAT.PRT, the lists and RETADDR.*.\n"
    "\n"
    "  MRKPC8          every printout selects the PC-8 symbol set\n"
    "  --lptN DEST     where printer port LPTN: leads for this run (default: MARKAT.PRT,\n"
    "                  which `markat port` sets, else the file LPTN.PRN here):\n"
    "                    pdf:FILE | png:FILE each job rendered into FILE (a live preview)\n"
    "                    print | print:QUEUE each job rendered to PDF and printed through CUPS\n"
    "                    lp | lp:QUEUE       the print spooler, as a raw PCL job\n"
    "                    socket:HOST[:PORT]  a network printer's raw port (9100)\n"
    "                    /dev/usb/lp0 ...    a printer device or named pipe\n"
    "                    any other path      a capture file, each job appended\n"
    "  --envelope SIZE the envelope of rendered jobs: 10 (default), 9, DL, C5, C6, Monarch, A7\n"
    "  --paper SIZE    the paper of rendered listings: letter (default) or a4\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "\n"
    "Commands, run in the current directory without the full-screen program:\n";

void printUsage() {
  std::fputs(kUsage, stdout);
  std::fputs(markat::app::commandUsage().c_str(), stdout);
}

struct CommandLine {
  markat::app::PrinterOptions printer;
  std::string commandTail;
};

// --help (-h) and --version answer before anything else is looked at.
bool answersAtOnce(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") {
      printUsage();
      return true;
    }
    if (word == "--version") {
      std::puts("MARKAT 4.01");
      return true;
    }
  }
  return false;
}

int usageError(const std::string& problem) {
  std::fprintf(stderr, "markat: %s (markat --help tells more)\n", problem.c_str());
  return 2;
}

// The full-screen program's arguments over the ports file's defaults: the printer
// options and at most the word MRKPC8; false with the exit status of a usage error.
bool parseCommandLine(std::vector<std::string> words, markat::app::PrinterOptions defaults, CommandLine& out,
                      int& exitStatus) {
  out = {};
  try {
    out.printer = markat::app::takePrinterOptions(words, std::move(defaults));
  } catch (const markat::app::UsageError& error) {
    exitStatus = usageError(error.what());
    return false;
  }
  for (const std::string& word : words) {
    std::string problem;
    if (word.starts_with("-"))
      problem = "unknown option " + word;
    else if (!markat::app::isPc8CommandTail(word))
      problem = word + " is neither a command, an option nor MRKPC8; the commands are " + markat::app::commandNames();
    else if (!out.commandTail.empty())
      problem = "MRKPC8 is given twice";
    out.commandTail = word;
    if (!problem.empty()) {
      exitStatus = usageError(problem);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A printer or spooler connection that goes away must fail its write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (auto status = markat::app::runCommand(words, {})) return *status;
  if (answersAtOnce(words)) return 0;
  // A mistyped word must not start the full-screen program, which makes its files.
  CommandLine commandLine;
  int exitStatus = 0;
  if (!parseCommandLine(words, {}, commandLine, exitStatus)) return exitStatus;
  // The ports the command line leads somewhere, which the printer-port screen leaves alone.
  std::array<bool, 3> givenForThisRun{};
  for (std::size_t i = 0; i < givenForThisRun.size(); ++i)
    givenForThisRun[i] = !commandLine.printer.destinations[i].empty();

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
  markat::app::PortsFileReading ports = markat::app::readPortsFile(files);
  for (const std::string& problem : ports.problems)
    std::fprintf(stderr, "markat: %s %s (left out)\n", markat::app::PortsFileName, problem.c_str());
  if (!parseCommandLine(words, markat::app::printerOptionsOf(ports.ports), commandLine, exitStatus)) return exitStatus;
  markat::app::SystemPrinterPorts printers(".", commandLine.printer.destinations, commandLine.printer.pages,
                                           givenForThisRun);
  markat::app::ProgramResult result;
  try {
    markat::platform::TerminalConsole console;
    markat::app::Program program(console, files, printers, commandLine.commandTail);
    program.state().envelope = commandLine.printer.pages.envelope;
    result = program.run();
    // SIGTERM, SIGHUP and SIGQUIT end the program through its Break path; say which it was.
    int signal = console.terminationSignal();
    if (result.exitStatus != 0 && signal != 0 && signal != SIGINT)
      result = {128 + signal, std::string("MARKAT ended (") + strsignal(signal) + ") without saving its settings."};
  } catch (const std::bad_alloc&) {
    // The console has been destroyed on the way here, so the terminal is usable for this.
    std::fprintf(stderr, "markat: not enough memory to go on; every record confirmed is on disk\n");
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "markat: %s\n", error.what());
    return 1;
  }
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
  return result.exitStatus;
}

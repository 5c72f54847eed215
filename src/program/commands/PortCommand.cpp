// markat port: where each printer port leads and the pages of rendered jobs, as kept in
// MARKAT.PRT; with LPTn DEST, --envelope or --paper, changes them there.
#include "model/settings/PortDestination.h"
#include "model/settings/PortsFile.h"
#include "program/PrinterOptions.h"
#include "program/SystemPrinterPorts.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/Commands.h"

namespace markat::app {
namespace {

constexpr OptionSpec kOptions[] = {
    {"--envelope", true, "SIZE  keep the envelope of rendered jobs: 10, 9, DL, C5, C6, Monarch, A7"},
    {"--paper", true, "SIZE  keep the paper of rendered listings: letter or a4"},
    {"--default", false, "  with LPTn: lead the port back to its capture file LPTn.PRN"}};

// Shared by the listing, which carries on afterwards, and by a change, which is then refused.
void reportProblems(const std::vector<std::string>& problems, const CommandContext& context) {
  for (const std::string& problem : problems)
    std::fprintf(context.err, "markat port: %s %s (left out)\n", PortsFileName, problem.c_str());
}

void listPorts(const PortsFileReading& reading, const CommandContext& context) {
  reportProblems(reading.problems, context);
  const PortsFile& ports = reading.ports;
  std::string text;
  // Ports are numbered from 1 but kept from index 0, so LPT1 is destinations[0].
  for (int n = 1; n <= 3; ++n)
    text += "LPT" + std::to_string(n) + ": " +
            shownDestination(context.directory, n, ports.destinations[static_cast<std::size_t>(n - 1)]) + "\n";
  // The envelope and paper of the ports file may be unset; pageOptionsOf yields a size to show for
  // both in either case.
  render::PageOptions pages = pageOptionsOf(ports);
  text += "envelope: " + std::string(pages.envelope.name) + "\n";
  text += "paper: " + std::string(pages.paper.name) + "\n";
  writeAll(context.out, text);
}

}  // namespace

// The words are checked in full first. Then the command either lists, or reads the ports file,
// changes the entries named and writes the whole file back under the lock.
int runPortCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  const std::vector<std::string>& operands = args.operands();
  // --default leads the port back to its capture file: the port alone is given.
  const bool toDefault = args.has("--default");
  // Valid counts are one operand with --default and none or two without it, so LPT2 alone is
  // refused rather than taken as a question about that port.
  if (toDefault && operands.size() != 1) throw UsageError("--default goes with one port alone: markat port LPTn --default");
  if (!toDefault && (operands.size() == 1 || operands.size() > 2))
    throw UsageError("give a port and its destination, or neither");
  // Holds just the sizes asked for. They are laid over the file's contents later, once those have
  // been read under the lock.
  PortsFile changes;
  // 0 stands for no port named, and is also what portOfName gives for a name it does not take.
  int port = 0;
  std::string destination;  // empty: the port's capture file
  if (!operands.empty()) {
    port = portOfName(operands[0]);
    if (port == 0) throw UsageError("\"" + operands[0] + "\" is not LPT1, LPT2 or LPT3");
    if (!toDefault) {
      destination = operands[1];
      if (auto problem = destinationProblem(destination)) throw UsageError(*problem);
    }
  }
  if (auto value = args.value("--envelope")) changes.envelope = envelopeOptionValue(*value);
  if (auto value = args.value("--paper")) changes.paper = paperOptionValue(*value);

  platform::PosixFileSystem files(context.directory);
  // Nothing to change means a listing, which writes nothing and so goes without the lock.
  if (port == 0 && !changes.envelope && !changes.paper) {
    listPorts(readPortsFile(files), context);
    return 0;
  }

  // Taken before the file is read again: the rewrite is based on that reading, and a change made
  // by another holder of the lock in between would be lost.
  CommandLock lock(context.directory);
  PortsFileReading reading = readPortsFile(files);
  // Rewriting would drop the lines that were not understood.
  if (!reading.problems.empty()) {
    reportProblems(reading.problems, context);
    throw CommandFailure(std::string(PortsFileName) + " has lines it cannot take; put them right or remove them first");
  }
  PortsFile ports = reading.ports;
  // With --default the destination is still empty here, which puts the port back on its capture
  // file. The other ports keep what was read.
  if (port != 0) ports.destinations[static_cast<std::size_t>(port - 1)] = destination;
  if (changes.envelope) ports.envelope = changes.envelope;
  if (changes.paper) ports.paper = changes.paper;
  writePortsFile(files, ports);
  // Reported after the write, so a write that throws is not followed by a message that the port
  // was changed.
  if (port != 0)
    std::fprintf(context.err, "LPT%d: now leads to %s\n", port,
                 shownDestination(context.directory, port, destination).c_str());
  if (changes.envelope) std::fprintf(context.err, "envelope: %s\n", std::string(changes.envelope->name).c_str());
  if (changes.paper) std::fprintf(context.err, "paper: %s\n", std::string(changes.paper->name).c_str());
  return 0;
}

}  // namespace markat::app

// markat envelopes: one envelope per chosen record, exactly as printing it from the
// database sends it, all of them one print job.
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "model/labels/LabelOrder.h"
#include "model/print/EnvelopeEngine.h"
#include "model/print/JobBarcodes.h"
#include "model/print/ReturnAddressFile.h"
#include "model/render/EnvelopeFit.h"
#include "model/settings/ImbSettings.h"
#include "model/settings/PortDestination.h"
#include "model/settings/PortsFile.h"
#include "model/settings/Settings.h"
#include "program/commands/ChosenRecords.h"
#include "program/commands/CommandBarcodes.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/CommandPrinterPorts.h"
#include "program/commands/CommandText.h"
#include "program/commands/Commands.h"
#include "program/commands/EnvelopeRun.h"
#include "program/commands/ListRecords.h"
#include "program/commands/RecordSelection.h"
#include "model/text/Counted.h"

namespace markat::app {
namespace {

// CommandArguments refuses an option that is not in this table, so each name asked for below must
// have its row here.
constexpr OptionSpec kOptions[] = {
    {"--list", true, "NAME  the list to print from (default: the current list)"},
    {"--record", true, "SPEC  the records by number, e.g. 3,7-12 (default: every undeleted one)"},
    {"--match", true, "TEXT  the records the search screen finds for TEXT"},
    {"--attention", true, "TEXT  the attention line of every envelope"},
    {"--to", true, "DEST  where the envelopes go, as --lptN takes it (default: the port set)"},
    {"--envelope", true, "SIZE  the envelope of a rendered job: 10, 9, DL, C5, C6, Monarch, A7"},
    {"--paper", true, "SIZE  the paper of a rendered job: letter or a4"},
    {"--sort", true, "ORDER  list, name or zip (default: list)"}};

}  // namespace

// Works in stages: check the words, lock the directory, choose the records, read the settings,
// take the serials, write all envelopes in memory, then send them. Whatever can fail early does so
// before serials are used up or the port is opened.
int runEnvelopesCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  const bool pc8 = pc8Requested(args);
  // What can be told without the list is told first; the numbers' range needs the list.
  if (args.has("--record") && args.has("--match")) throw UsageError("give --record or --match, not both");
  // The ranges are dropped; the call is made for its error on a malformed SPEC. chosenRecords does
  // the choosing later, once the records are read.
  if (auto selection = args.value("--record")) parseRecordRanges(*selection);
  const std::optional<std::string> to = args.value("--to");
  if (to)
    if (auto problem = destinationProblem(*to)) throw UsageError("--to: " + *problem);
  std::optional<render::PageSize> envelope, paper;
  if (auto size = args.value("--envelope")) envelope = envelopeOptionValue(*size);
  if (auto size = args.value("--paper")) paper = paperOptionValue(*size);
  // Starting at List covers a run without --sort. An unknown word empties the optional and throws
  // at once, so *order below has a value whenever it is reached.
  std::optional<labels::LabelOrder> order = labels::LabelOrder::List;
  if (auto word = args.value("--sort"))
    if (!(order = labels::labelOrderOf(*word))) throw UsageError("--sort takes list, name or zip, not \"" + *word + "\"");
  const std::string attention = typedText(args.value("--attention").value_or(""), "--attention");
  // Declared before the files and the ports, the lock is released after them, when the function
  // returns. It covers reading the list, storing the serials and the whole print job.
  CommandLock lock(context.directory);
  CommandFiles files(context);
  const std::string listFile = listFileName(files.get(), args.value("--list"), context.err);
  requireExistingList(files.get(), listFile);

  const std::vector<db::AddressRecord> records = readListRecords(files.get(), listFile);
  // Choosing comes first and ordering second, so --sort changes only the order in which the chosen
  // records are printed.
  const std::vector<long long> numbers = labels::inLabelOrder(chosenRecords(args, records, context.err), records, *order);
  // Nothing to print is no error: the run ends with 0 before any serial is taken or port opened.
  if (numbers.empty()) {
    std::fprintf(context.err, "no record of %s to print: nothing sent\n", listFile.c_str());
    return 0;
  }

  // Without a MARKAT.CFG the defaults serve. The symbol set comes from this command line whichever
  // way the settings were made.
  Settings settings = files.get().exists(ConfigFile) ? parseSettings(files.get().readFile(ConfigFile)) : Settings{};
  settings.pc8SymbolSet = pc8;
  const db::AddressRecord returnAddress = print::loadReturnAddress(files.get());
  PortsFileReading portsFile = readPortsFile(files.get());
  for (const std::string& problem : portsFile.problems)
    std::fprintf(context.err, "%s %s (left out)\n", PortsFileName, problem.c_str());
  PrinterOptions printer = printerOptionsOf(portsFile.ports);
  // The sizes given as options replace those of MARKAT.PRT for this run; this must come before the
  // ports are made, since they are given printer.
  if (envelope) printer.pages.envelope = *envelope;
  if (paper) printer.pages.paper = *paper;
  const ImbSettings barcodeSettings = readBarcodeSettings(files.get(), isOn(settings.printBarCode), context.err);
  CommandPrinterPorts ports(context, to, printer);
  // The whole job's serials, stored before the port is opened.
  const print::JobBarcodes barcodes =
      startBarcodes(files.get(), barcodeSettings, isOn(settings.printBarCode), numbers.size(), context.err);
  // Each envelope written once, with the bar code it carries; one that would not fit is
  // told before anything is sent, and printed all the same.
  std::vector<std::string> envelopes;
  // All envelopes are complete before the first is sent, so a failure while writing one leaves the
  // printer untouched.
  envelopes.reserve(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Record numbers count from 1 and the vector from 0: record 7 is records[6].
    print::EnvelopeJob job =
        print::forStoredRecord(records[static_cast<std::size_t>(numbers[i] - 1)], settings, returnAddress, attention);
    // The bar code goes by the place in the job, not by the record number: with records 7 and 3 in
    // that order, record 3 has place 1. It must be applied before printEnvelope turns the job into
    // bytes.
    barcodes.apply(job, i);
    print::StringSink bytes;
    print::printEnvelope(job, bytes);
    if (auto warning = render::envelopeFitWarning(bytes.bytes(), job.topMarginInches, printer.pages.envelope))
      std::fprintf(context.err, "record %lld: %s\n", numbers[i], warning->c_str());
    envelopes.push_back(bytes.bytes());
  }
  // Progress is shown only when err is a terminal, which keeps the "12/50" counts out of a log
  // file.
  const HandedOverJob handedOver = runEnvelopeJob(numbers, envelopes, ports, settings.printerPort,
                                                  ::isatty(::fileno(context.err)) ? context.err : nullptr);
  const int port = app::portNumber(settings.printerPort);
  // Names DEST as the user typed it, else the port set and, in brackets, where that port leads.
  const std::string where = to ? *to : settings.printerPort + " (" + ports.destination(port) + ")";
  for (const std::string& notice : handedOver.notices) std::fprintf(context.err, "%s\n", notice.c_str());
  std::fprintf(context.err, "sent %s to %s%s\n", counted(numbers.size(), "envelope", "envelopes").c_str(),
               where.c_str(), handedOver.as.empty() ? "" : (" as " + handedOver.as).c_str());
  return 0;
}

}  // namespace markat::app

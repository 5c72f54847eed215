// markat export: the undeleted records of a list as CSV or vCard 4.0.
#include <cstdio>

#include "model/exchange/CsvWriter.h"
#include "model/exchange/VCardWriter.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/CommandPaths.h"
#include "program/commands/Commands.h"
#include "program/commands/CountryOption.h"
#include "program/commands/ListRecords.h"
#include "model/text/Counted.h"

namespace markat::app {
namespace {

// The table only says that each option takes a value; which formats and countries are accepted is
// decided in runExportCommand.
constexpr OptionSpec kOptions[] = {{"--list", true, "NAME  the list to export (default: the current list)"},
                                   {"--format", true, "csv|vcard  CSV with a header line (default) or vCard 4.0"},
                                   {"--output", true, "FILE  replace FILE whole (default: standard output)"},
                                   {"--country", true, "CC  the sender's country (ISO 3166, US by default)"}};

}  // namespace

// Builds the whole text in memory before any of it is written, so a failure while reading or
// converting the list leaves an existing output file as it was. Errors leave as exceptions for
// runCommand to turn into an exit status.
int runExportCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  args.expectNoOperands();
  const std::string format = args.value("--format").value_or("csv");
  if (format != "csv" && format != "vcard") throw UsageError("--format is csv or vcard, not " + format);
  const std::optional<std::string> output = args.value("--output");
  // An empty name would resolve to the data directory itself.
  if (output && output->empty()) throw UsageError("--output needs a file name");
  // Checked for CSV too, although only the vCard writer uses it, so a bad code is refused whatever
  // the format.
  const std::string country = countryOption(args);
  // Only reads: the list is whole on disk at any moment, so a full-screen copy may run.
  CommandFiles files(context);
  const std::string listFile = listFileName(files.get(), args.value("--list"), context.err);
  requireExistingList(files.get(), listFile);
  // Without this test the export would replace the list with its own CSV or vCard text. It has to
  // follow listFileName, since the list may come from the settings rather than from --list, and it
  // also catches a link that leads to the list.
  if (output && sameFile(context.directory, *output, listFile))
    throw CommandFailure(*output + " is the list " + listFile + " itself: give another --output");

  // Both writers leave deleted records out.
  const std::vector<exchange::RecordLines> records = undeletedLines(readListRecords(files.get(), listFile));
  // format was checked above, so anything other than csv is vcard here.
  const std::string text = format == "csv" ? exchange::writeCsv(records) : exchange::writeVCards(records, country);
  if (!output) {
    // Only the exported text goes to out, with no report after it, so that it can be piped
    // onwards. If the reader leaves early, writeAll throws OutputClosed and runCommand returns 0.
    writeAll(context.out, text);
    return 0;
  }
  replaceNamedFile(context.directory, *output, text);
  // Reached only once the file has been replaced; the count is of undeleted records, not of all
  // those in the list.
  std::fprintf(context.err, "exported %s of %s to %s\n",
               counted(records.size(), "record", "records").c_str(), listFile.c_str(),
               output->c_str());
  return 0;
}

}  // namespace markat::app

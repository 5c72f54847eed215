// markat labels: the chosen records on sheets of address labels, one print job of whole
// sheets; and the list of the label makers' templates.
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "model/labels/LabelJob.h"
#include "model/labels/LabelOrder.h"
#include "model/labels/TemplateCatalogue.h"
#include "model/settings/PortDestination.h"
#include "model/settings/PortsFile.h"
#include "model/settings/Settings.h"
#include "model/text/Counted.h"
#include "model/text/PrintableText.h"
#include "program/commands/ChosenRecords.h"
#include "program/commands/CommandBarcodes.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/CommandPrinterPorts.h"
#include "program/commands/Commands.h"
#include "program/commands/ListRecords.h"
#include "program/commands/PrintRun.h"
#include "program/commands/RecordSelection.h"

namespace markat::app {
namespace {

// A false marks a switch: --templates and --outline take no value, so a word after --templates is
// an operand and becomes part of the search text.
constexpr OptionSpec kOptions[] = {
    {"--list", true, "NAME  the list to print from (default: the current list)"},
    {"--template", true, "TEXT  the product by brand and part, e.g. \"Avery 5160\" (default: labels= of MARKAT.PRT)"},
    {"--template-file", true, "FILE  templates of the glabels format; the first is taken without --template"},
    {"--templates", false, "  list the templates whose brand, part or description hold the words after it"},
    {"--record", true, "SPEC  the records by number, e.g. 3,7-12 (default: every undeleted one)"},
    {"--match", true, "TEXT  the records the search screen finds for TEXT"},
    {"--sort", true, "ORDER  list, name or zip (default: label-order= of MARKAT.PRT, else list)"},
    {"--start", true, "N  the first label goes on label N of the first sheet, counted row by row"},
    {"--copies", true, "N  labels of each record, 1 to 100, next to each other"},
    {"--outline", false, "  each label's outline in a thin grey line, to hold against a sheet of labels"},
    {"--to", true, "DEST  where the sheets go, as --lptN takes it (default: the port set)"}};

// The help text of --copies states this limit too, so change both together.
constexpr int kMostCopies = 100;

// A number of --copies or --start; most is told only where it is a limit of the option
// itself (a sheet's labels are known once its template is).
int wholeNumber(const std::string& text, const char* option, int least, int most, bool mostTold = true) {
  // stoi stops at the first character that is no digit, and used tells how far it came: "12x"
  // gives used 2 of 3 characters and is refused. A number too large for int throws, which leaves
  // used at 0 and is refused in the same way.
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The digit test refuses what stoi would let through, leading blanks and a sign, as in " 5" or
  // "+5". The empty text needs its own test, which must come before text[0], because used and its
  // size are then both 0.
  if (used != text.size() || text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || value < least ||
      value > most)
    throw UsageError(std::string(option) + " takes a number from " + std::to_string(least) +
                     (mostTold ? " to " + std::to_string(most) : std::string(" on")) + ", not \"" + text + "\"");
  return value;
}

// Gathers the template sources, loads them and decides which problems end the run: those of the
// file named by --template-file do, others are only told on err. Both the listing and the printing
// go through here.
labels::TemplateLoading loadedTemplates(const CommandContext& context, const CommandArguments& args) {
  labels::TemplateSources sources;
  if (context.templates) {
    sources = *context.templates;
  } else {
    sources.userDirectory = labels::userTemplateDirectory();
  }
  // Put at the front so that sources.files.front() below is the user's file, even when the context
  // brings files of its own. A relative path is taken from the context's directory.
  if (auto file = args.value("--template-file"))
    sources.files.insert(sources.files.begin(), file->starts_with('/') ? *file : context.directory + "/" + *file);
  labels::TemplateLoading loading = labels::loadTemplates(sources);
  // The file named on the command line is read whole or not at all.
  if (args.has("--template-file"))
    for (const std::string& problem : loading.database.problems)
      if (problem.starts_with(sources.files.front() + ":") || problem.starts_with(sources.files.front() + " line"))
        throw CommandFailure(problem);
  // With --template-file the run can do without the installed templates, so their absence ends it
  // only when no file was named.
  if (!loading.installedFound && !args.has("--template-file"))
    throw CommandFailure(std::string("the label templates are not installed: install the package ") +
                         labels::TemplatePackage + " (sudo apt-get install " + labels::TemplatePackage + ")");
  for (const std::string& problem : loading.database.problems) std::fprintf(context.err, "%s\n", problem.c_str());
  return loading;
}

// Needs neither the lock nor an address list. The operands are joined with single blanks, so Avery
// 5160 typed as two words searches the same as one quoted "Avery 5160".
int listTemplates(const CommandContext& context, const CommandArguments& args) {
  std::string text;
  for (const std::string& word : args.operands()) text += (text.empty() ? "" : " ") + word;
  labels::TemplateLoading loading = loadedTemplates(context, args);
  std::string lines;
  for (const labels::LabelTemplate* t : labels::matchingTemplates(loading.database, text))
    lines += printableText(labels::describeTemplate(*t)) + "\n";
  // The lines are gathered and written in one go; a reader that has gone makes writeAll throw
  // OutputClosed, which runCommand turns into status 0.
  writeAll(context.out, lines);
  return 0;
}

// The nearest matches of a name that names no template: those that hold the whole text,
// else its last word (the part), else its first (the brand).
std::string nearest(const labels::TemplateDatabase& database, const std::string& name) {
  // For "Avery 5160X" the tries are the whole text, then "5160X", then "Avery", stopping at the
  // first that finds something. A name of one word has no blank, so only the first try is made.
  std::vector<const labels::LabelTemplate*> found = labels::matchingTemplates(database, name);
  std::size_t last = name.find_last_of(' '), first = name.find(' ');
  if (found.empty() && last != std::string::npos) found = labels::matchingTemplates(database, name.substr(last + 1));
  if (found.empty() && first != std::string::npos) found = labels::matchingTemplates(database, name.substr(0, first));
  std::string text;
  // At most five names are shown, which keeps the error message short when only the brand matched.
  for (std::size_t i = 0; i < found.size() && i < 5; ++i) text += (i ? ", " : "") + labels::templateName(*found[i]);
  return text.empty() ? "" : " (nearest: " + text + "; markat labels --templates TEXT lists them)";
}

// A name that matches nothing is a usage error with status 2, while a known template that cannot
// take an address is a failure with status 1. The result refers into database, which must outlive
// it.
const labels::LabelTemplate& chosenTemplate(const labels::TemplateDatabase& database, const std::string& name) {
  const labels::LabelTemplate* t = labels::findTemplate(database, name);
  if (!t) throw UsageError("no label template \"" + name + "\"" + nearest(database, name));
  if (!t->unusable.empty()) throw CommandFailure("the template " + name + " cannot take an address: " + t->unusable);
  return *t;
}

// The records each of whose labels are on the sheets the printer holds, and the rest, with
// the label of the first sheet not held to go on from.
CommandFailure sheetFault(const PrintBreak& at, const labels::LabelPlan& plan, const std::vector<long long>& numbers) {
  // Sheets count from 0 in the plan, so held is also the index of the first sheet not held: with
  // held 2, sheets 0 and 1 are in the printer's hands.
  const int held = static_cast<int>(at.sent), begun = static_cast<int>(at.begun);
  std::vector<long long> printed, rest;
  for (long long n : numbers) {
    // One label on a sheet not held is enough to put the record in rest. With two copies, one on
    // sheet 0 and one on sheet 1, and held 1, the record counts as not printed and both its labels
    // are printed when going on.
    bool whole = true;
    for (const labels::PlacedLabel& label : plan.labels)
      if (label.recordNumber == n && label.sheet >= held) whole = false;
    (whole ? printed : rest).push_back(n);
  }
  // If no sheet is held, the first one still has to be printed from the label the job began on, as
  // earlier labels may be used up. A later sheet would have been begun whole, hence 1.
  int start = 1;
  for (const labels::PlacedLabel& label : plan.labels)
    if (label.sheet == held) {
      start = held == 0 ? label.labelOnSheet : 1;
      break;
    }
  std::string text = at.failedAt ? "printer fault on sheet " + std::to_string(*at.failedAt + 1) + ": "
                                 : std::string("the print job failed as it was handed over: ");
  text += at.error.report() + "\n";
  if (printed.empty())
    text += at.failedAt ? "nothing printed" : "no label counts as printed";
  else
    text += "printed records " + formatRecordSpec(printed);
  text += "; not printed: " + formatRecordSpec(rest);
  // Messages count sheets from 1: held 2 and begun 3 names sheet 3, and held 2 and begun 5 names
  // sheets 3-5.
  if (begun == held + 1)
    text += " (sheet " + std::to_string(held + 1) + " may have come out in part)";
  else if (begun > held + 1)
    text += " (sheets " + std::to_string(held + 1) + "-" + std::to_string(begun) + " may have come out, whole or in part)";
  return CommandFailure(text + "; go on with --record " + listRecordSpec(rest) + " --start " + std::to_string(start));
}

}  // namespace

// Settles the template before the records, and the plan before the serials, since each step needs
// the one before: the sheet limits --start, and the plan tells how many labels carry a serial. The
// port is opened last, so the checks on the way can still end the run with nothing sent.
int runLabelsCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  // Must come before pc8Requested, which would refuse the search words, as it takes no operand but
  // MRKPC8. The printing options are not looked at in this case.
  if (args.has("--templates")) return listTemplates(context, args);
  const bool pc8 = pc8Requested(args);
  if (args.has("--record") && args.has("--match")) throw UsageError("give --record or --match, not both");
  // Called only for its error on a malformed SPEC; the records are chosen once the list is read.
  if (auto selection = args.value("--record")) parseRecordRanges(*selection);
  const std::optional<std::string> to = args.value("--to");
  if (to)
    if (auto problem = destinationProblem(*to)) throw UsageError("--to: " + *problem);
  // Left empty without --sort, so that label-order= of MARKAT.PRT can fill it once that file is
  // read, with List as the last resort.
  std::optional<labels::LabelOrder> order;
  if (auto word = args.value("--sort"))
    if (!(order = labels::labelOrderOf(*word))) throw UsageError("--sort takes list, name or zip, not \"" + *word + "\"");
  // Empty or blank text is refused here, because an empty name further down means that none was
  // given and would quietly choose the default template.
  if (auto text = args.value("--template"); text && text->find_first_not_of(' ') == std::string::npos)
    throw UsageError("--template takes a brand and part, e.g. \"Avery 5160\", not \"" + *text + "\"");
  const int copies = args.has("--copies") ? wholeNumber(*args.value("--copies"), "--copies", 1, kMostCopies) : 1;
  // The bound of 1 << 20 only keeps the number within reason; the true limit, the labels on a
  // sheet, is checked once the template is known. The message therefore says "from 1 on".
  const int start = args.has("--start") ? wholeNumber(*args.value("--start"), "--start", 1, 1 << 20, false) : 1;

  CommandLock lock(context.directory);
  CommandFiles files(context);
  PortsFileReading portsFile = readPortsFile(files.get());
  for (const std::string& problem : portsFile.problems)
    std::fprintf(context.err, "%s %s (left out)\n", PortsFileName, problem.c_str());
  // Matters only for the default template, when neither the options nor MARKAT.PRT name one.
  const bool a4 = portsFile.ports.paper && portsFile.ports.paper->name == "a4";
  // Keep loading until the end of the function: sheet below refers to a template inside its
  // database.
  labels::TemplateLoading loading = loadedTemplates(context, args);
  // A file of templates alone names its first.
  std::string name = args.value("--template").value_or(portsFile.ports.labels);
  // The name is taken from --template first, then from the first template of --template-file, then
  // from labels= of MARKAT.PRT, and at last from the default for the paper. With both options
  // given, --template keeps its say.
  if (!args.has("--template") && args.has("--template-file")) {
    name = loading.firstOfFiles;
    if (name.empty()) throw CommandFailure(*args.value("--template-file") + " holds no label template");
  }
  if (name.empty()) name = labels::defaultTemplateName(a4);
  if (!order) order = labels::labelOrderOf(portsFile.ports.labelOrder);
  const labels::LabelTemplate& sheet = chosenTemplate(loading.database, name);
  const int perSheet = labels::labelsPerSheet(sheet);
  // On a sheet of 30 labels --start 30 is the last that passes, and 31 is a usage error.
  if (start > perSheet)
    throw UsageError("--start " + std::to_string(start) + ": a sheet of " + labels::templateName(sheet) + " has " +
                     std::to_string(perSheet) + " labels");

  const std::string listFile = listFileName(files.get(), args.value("--list"), context.err);
  requireExistingList(files.get(), listFile);
  const std::vector<db::AddressRecord> records = readListRecords(files.get(), listFile);
  const std::vector<long long> numbers =
      labels::inLabelOrder(chosenRecords(args, records, context.err), records, order.value_or(labels::LabelOrder::List));
  // Returns before the serials are stored, so an empty choice uses none up.
  if (numbers.empty()) {
    std::fprintf(context.err, "no record of %s to print: nothing sent\n", listFile.c_str());
    return 0;
  }

  Settings settings = files.get().exists(ConfigFile) ? parseSettings(files.get().readFile(ConfigFile)) : Settings{};
  PrinterOptions printer = printerOptionsOf(portsFile.ports);
  // Rendered destinations draw the labels' own shape where the job rules their boxes.
  if (args.has("--outline")) printer.pages.labelOutline = labels::labelOutline(sheet);
  CommandPrinterPorts ports(context, to, printer);
  // Asked for without opening the port, so that the paper check below can still refuse the job.
  // With --to every port leads to DEST, whatever port is set.
  const std::string destination = ports.destination(portNumber(settings.printerPort));
  // A paper without a PCL code passes only where the job is rendered. The check stands before
  // startBarcodes, so a refused job takes no serials.
  if (!labels::pclPaperCode(sheet.paper) && !isRenderingDestination(destination))
    throw CommandFailure("the labels of " + labels::templateName(sheet) + " are on " + labels::paperText(sheet.paper) +
                         " paper, which a PCL printer cannot be told to take (only US Letter, A4 and US Legal): "
                         "print them to pdf:FILE, png:FILE or print:QUEUE with --to");

  // The same font goes to planLabels below and, in these options, to writeLabelJob; a change to
  // one must reach the other.
  labels::LabelJobOptions options;
  options.font = labels::labelFontOf(settings.fontCode);
  options.pc8SymbolSet = pc8;
  options.outline = args.has("--outline");
  const bool barCodesOn = isOn(settings.printBarCode);
  const ImbSettings barcodeSettings = readBarcodeSettings(files.get(), barCodesOn, context.err);
  // Lays out the labels of the whole job, copies included, from label start of the first sheet.
  // The serials go into this plan afterwards, so it cannot be const.
  labels::LabelPlan plan = labels::planLabels(sheet, labels::addressesOf(numbers, records), copies, start, options.font,
                                              labels::labelBarcode(barCodesOn, barcodeSettings));
  // The serials of the labels that carry one, stored before the port is opened.
  labels::numberBarcodes(plan, startBarcodes(files.get(), barcodeSettings, barCodesOn, labels::imbLabelCount(plan),
                                             context.err));

  // Told before anything is sent, and printed all the same.
  for (const labels::LabelNote& note : plan.notes)
    std::fprintf(context.err, "record %lld: %s\n", note.recordNumber, note.text.c_str());
  // The unit of this job is the sheet, not the record, so the counts in PrintBreak are sheets and
  // sheetFault has to work out the records from the plan.
  const HandedOverJob handedOver = runPrintJob(
      ports, settings.printerPort, static_cast<std::size_t>(plan.sheets),
      [&](print::ByteSink& job, const std::function<void()>& sheetDone) {
        // The sheet number that writeLabelJob passes is not needed: one call of sheetDone for each
        // sheet is what moves the count on.
        labels::writeLabelJob(plan, sheet, options, job, [&](int) { sheetDone(); });
      },
      ::isatty(::fileno(context.err)) ? context.err : nullptr,
      [&](const PrintBreak& at) { return sheetFault(at, plan, numbers); });
  for (const std::string& notice : handedOver.notices) std::fprintf(context.err, "%s\n", notice.c_str());
  // Counts labels, not records: 10 records with --copies 3 make 30 if each gets all its labels.
  const std::size_t count = plan.labels.size();
  std::fprintf(context.err, "printed %s on %s (%s, starting at label %d) to %s%s\n",
               counted(count, "label", "labels").c_str(),
               counted(static_cast<std::size_t>(plan.sheets), "sheet", "sheets").c_str(),
               labels::templateName(sheet).c_str(), start,
               to ? to->c_str() : (settings.printerPort + " (" + destination + ")").c_str(),
               handedOver.as.empty() ? "" : (" as " + handedOver.as).c_str());
  return 0;
}

}  // namespace markat::app

// markat import: the postal addresses of vCard, CSV, LDIF and abook files added to a
// list, which is replaced whole once every file has been read. Files are read as streams
// and planned contact by contact, so memory does not grow with them.
#include <cstdio>
#include <new>

#include "model/exchange/ContactReader.h"
#include "model/exchange/Cp437Transliterator.h"
#include "model/exchange/ImportPlan.h"
#include "model/exchange/ImportReport.h"
#include "model/lists/AddressDatabase.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/CommandPaths.h"
#include "program/commands/Commands.h"
#include "program/commands/CountryOption.h"
#include "program/commands/ImportSource.h"
#include "program/commands/ListRecords.h"
#include "model/text/Counted.h"

namespace markat::app {
namespace {

constexpr OptionSpec kOptions[] = {
    {"--list", true, "NAME  the list to add to (default: the current list of MARKAT.CFG)"},
    {"--dry-run", false, "  report what would be added and write nothing"},
    {"--columns", true, "LIST  the columns of every CSV file, e.g. name,-,street,city,state,zip"},
    {"--country", true, "CC  the sender's country, of addresses without one (ISO 3166, US by default)"},
    {"--address", true, "home|work|pref  which address of a contact with several (default: pref)"}};

// What a file's reader hands out goes straight to the plan and the report.
class PlanningSink : public exchange::ContactSink {
 public:
  // The sink keeps references, so the planner, the report and the path string must outlive it.
  // readContacts makes a new sink per path, which is how each note carries the name of its own
  // file.
  PlanningSink(exchange::ImportPlanner& planner, exchange::ImportReport& report, const std::string& file)
      : planner_(planner), report_(report), file_(file) {}
  void contact(const exchange::Contact& contact) override { planner_.add(contact); }
  void note(const exchange::ReadNote& note) override {
    // Counted in the plan as well as noted, because the summary line is made from the plan's
    // counts and not from the report.
    if (note.kind == exchange::ReadNote::Kind::NotPostal) planner_.countNotPostal();
    report_.add(note, file_);
  }

 private:
  exchange::ImportPlanner& planner_;
  exchange::ImportReport& report_;
  const std::string& file_;
};

// The files share one planner and one report. A failure on the third file throws before
// runImportCommand has written the list, so what the first two gave is dropped with the planner.
void readContacts(const std::string& directory, const std::vector<std::string>& paths,
                  const exchange::ReadOptions& options, exchange::ImportPlanner& planner, exchange::ImportReport& report) {
  for (const std::string& path : paths) {
    exchange::ReadOutcome outcome;
    try {
      ImportSource source(directory, path);
      PlanningSink sink(planner, report, path);
      outcome = exchange::readContacts(source, options, sink);
    } catch (const std::bad_alloc&) {
      // The reader may flag a lack of memory itself or let the exception out; one flag leads both
      // to the same message. A CommandFailure from ImportSource is not caught here and goes on to
      // the caller.
      outcome.outOfMemory = true;
    }
    // Tested before the format: after a caught bad_alloc the outcome was never assigned, so its
    // format and problem tell nothing about the file.
    if (outcome.outOfMemory) throw CommandFailure("not enough memory to read " + path + "; nothing imported");
    if (outcome.format == exchange::ContactFormat::None)
      throw CommandFailure("cannot import " + path + ": " + outcome.problem);
  }
}

exchange::ReadOptions readOptions(const CommandArguments& args) {
  exchange::ReadOptions options;
  const std::optional<std::string> list = args.value("--columns");
  if (!list) return options;
  std::string unknown;
  options.columns = exchange::csvColumnList(*list, unknown);
  if (!options.columns)
    throw UsageError("--columns: \"" + unknown +
                     "\" is no column name (name, first, middle, last, prefix, suffix, company, street, street2, "
                     "street3, pobox, city, region, state, postcode, zip, country, or - to skip one)");
  return options;
}

// No option and pref mean the same. The comparison is exact, so Home with a capital is refused.
exchange::AddressChoice addressChoice(const CommandArguments& args) {
  const std::string choice = args.value("--address").value_or("pref");
  if (choice == "pref") return exchange::AddressChoice::Preferred;
  if (choice == "home") return exchange::AddressChoice::Home;
  if (choice == "work") return exchange::AddressChoice::Work;
  throw UsageError("--address is home, work or pref, not " + choice);
}

// A list the full-screen program only reads is never rewritten here either.
void refuseDamagedList(platform::FileSystem& files, const std::string& listFile) {
  // readListRecords leaves out the bytes of a partial record, so writing back what it returned
  // would lose them. The check therefore comes before the list is read for changing.
  switch (db::listDamage(files, listFile)) {
    case db::ListDamage::None:
      return;
    case db::ListDamage::PartialRecord:
      throw CommandFailure(listFile + " ends in a partial record, so it is only read; nothing imported");
    case db::ListDamage::LineEnds:
      throw CommandFailure(listFile + " holds CR or LF bytes in its records, so it is only read; nothing imported");
  }
}

// The undeleted records of the list, then the new ones: deleted records go as they go
// when the program leaves, so the numbers the report gives are those of the new list.
std::string newListBytes(const std::vector<db::AddressRecord>& old, const std::vector<exchange::RecordLines>& added) {
  // With 5 old records, 2 of them deleted, and 4 new ones, the result holds 3 + 4 = 7 records. Old
  // records are copied byte for byte; new ones are laid out by recordOf.
  std::string bytes;
  for (const db::AddressRecord& record : old)
    if (!db::isDeletedRecord(record)) bytes.append(record.bytes.data(), db::RecordSize);
  for (const exchange::RecordLines& lines : added) bytes.append(recordOf(lines).bytes.data(), db::RecordSize);
  return bytes;
}

}  // namespace

int runImportCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  if (args.operands().empty()) throw UsageError("name at least one vCard, CSV, LDIF or abook FILE");
  const exchange::ReadOptions options = readOptions(args);
  exchange::LayoutOptions layout;
  layout.senderCountry = countryOption(args);
  layout.address = addressChoice(args);
  // Held until the function returns, so it spans both the reading of the list and its replacement.
  // The option values are parsed earlier, so a wrong one is reported without taking the lock.
  CommandLock lock(context.directory);
  CommandFiles files(context);
  const std::string listFile = listFileName(files.get(), args.value("--list"), context.err);

  std::vector<db::AddressRecord> old;
  // A list that does not exist counts as empty: old stays empty and the new list consists of the
  // added records alone.
  if (files.get().exists(listFile)) {
    refuseDamagedList(files.get(), listFile);
    old = readListRecords(files.get(), listFile);
  }

  auto transliterator = exchange::makeTransliterator();
  exchange::ImportReport notes;
  // The planner sees the undeleted records alone, which are the ones the new list keeps. Its
  // lambda refers to notes, so notes is declared first and outlives it.
  exchange::ImportPlanner planner(undeletedLines(old), *transliterator,
                                  [&](const exchange::ImportNote& note) { notes.add(note); }, layout);
  readContacts(context.directory, args.operands(), options, planner, notes);
  const exchange::ImportPlan plan = planner.take();
  // One write for the whole report.
  std::string report = notes.text();
  if (std::string problem = transliterator->problem(); !problem.empty())
    report += "characters outside the PC character set became '?': " + problem + "\n";
  report += exchange::summaryLine(plan.counts) + "\n";
  writeAll(context.err, report);

  // A dry run leaves after the same reading and planning as a real one, so its report is the same,
  // and the list has not been written up to here.
  if (args.has("--dry-run")) {
    std::fprintf(context.err, "dry run: %s is left as it is\n", listFile.c_str());
    return 0;
  }
  // With nothing to add the file is not rewritten, so its deleted records stay in it too.
  if (plan.records.empty()) {
    std::fprintf(context.err, "nothing to add: %s is left as it is\n", listFile.c_str());
    return 0;
  }
  const std::string bytes = newListBytes(old, plan.records);
  try {
    files.get().replaceFile(listFile, bytes);
  } catch (const platform::IoError& error) {
    throw CommandFailure("cannot write " + listFile + " (" + error.reason + "); it is left as it was");
  }
  // Worked out from the sizes: 10 old records with 2 deleted and 3 added give 11 in bytes, and 10
  // + 3 - 11 = 2 dropped.
  const std::size_t dropped = old.size() + plan.records.size() - bytes.size() / db::RecordSize;
  std::fprintf(context.err, "%s now holds %s", listFile.c_str(),
               counted(bytes.size() / db::RecordSize, "record", "records").c_str());
  if (dropped > 0)
    std::fprintf(context.err, " (%s dropped, as leaving the program would)",
                 counted(dropped, "deleted record", "deleted records").c_str());
  std::fprintf(context.err, "\n");
  return 0;
}

}  // namespace markat::app

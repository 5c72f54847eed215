// markat import: the postal addresses of vCard and CSV files added to a list, which is
// replaced whole once every file has been read.
#include <cstdio>

#include "model/exchange/ContactReader.h"
#include "model/exchange/Cp437Transliterator.h"
#include "model/exchange/ImportPlan.h"
#include "model/lists/AddressDatabase.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/CommandPaths.h"
#include "program/commands/Commands.h"
#include "program/commands/ListRecords.h"

namespace markat::app {
namespace {

constexpr OptionSpec kOptions[] = {{"--list", true}, {"--dry-run", false}};

std::vector<exchange::Contact> readContacts(const std::string& directory, const std::vector<std::string>& paths) {
  std::vector<exchange::Contact> contacts;
  for (const std::string& path : paths) {
    exchange::ContactFile file = exchange::readContactFile(readNamedFile(directory, path));
    if (file.format == exchange::ContactFormat::None)
      throw CommandFailure("cannot import " + path + ": " + file.problem);
    if (contacts.empty())
      contacts = std::move(file.contacts);
    else
      contacts.insert(contacts.end(), std::make_move_iterator(file.contacts.begin()),
                      std::make_move_iterator(file.contacts.end()));
  }
  return contacts;
}

// A list the full-screen program only reads is never rewritten here either.
void refuseDamagedList(platform::FileSystem& files, const std::string& listFile) {
  db::AddressDatabase database(files);
  database.openList(listFile);
  switch (database.damage()) {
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
  std::string bytes;
  for (const db::AddressRecord& record : old)
    if (!db::isDeletedRecord(record)) bytes.append(record.bytes.data(), db::RecordSize);
  for (const exchange::RecordLines& lines : added) bytes.append(recordOf(lines).bytes.data(), db::RecordSize);
  return bytes;
}

}  // namespace

int runImportCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  if (args.operands().empty()) throw UsageError("name at least one vCard or CSV FILE");
  CommandLock lock(context.directory);
  CommandFiles files(context);
  const std::string listFile = listFileName(files.get(), args.value("--list"));

  const std::vector<exchange::Contact> contacts = readContacts(context.directory, args.operands());
  std::vector<db::AddressRecord> old;
  if (files.get().exists(listFile)) {
    refuseDamagedList(files.get(), listFile);
    old = readListRecords(files.get(), listFile);
  }

  auto transliterator = exchange::makeTransliterator();
  const exchange::ImportPlan plan = exchange::planImport(undeletedLines(old), contacts, *transliterator);
  // One write for the whole report: an import of thousands of contacts has a line for many.
  std::string report;
  report.reserve(plan.notes.size() * 64 + 256);
  for (const exchange::ImportNote& note : plan.notes) {
    report += exchange::describe(note);
    report += '\n';
  }
  if (std::string problem = transliterator->problem(); !problem.empty())
    report += "characters outside the PC character set became '?': " + problem + "\n";
  report += exchange::summaryLine(plan.counts) + "\n";
  writeAll(context.err, report);

  if (args.has("--dry-run")) {
    std::fprintf(context.err, "dry run: %s is left as it is\n", listFile.c_str());
    return 0;
  }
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
  const std::size_t dropped = old.size() + plan.records.size() - bytes.size() / db::RecordSize;
  std::fprintf(context.err, "%s now holds %zu records", listFile.c_str(), bytes.size() / db::RecordSize);
  if (dropped > 0) std::fprintf(context.err, " (%zu deleted records dropped, as leaving the program would)", dropped);
  std::fprintf(context.err, "\n");
  return 0;
}

}  // namespace markat::app

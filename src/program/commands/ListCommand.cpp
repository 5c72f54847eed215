// markat list: every undeleted record of a list as text, for reading or for other tools.
#include "program/commands/Commands.h"

#include "model/lists/AddressRecord.h"
#include "model/text/Blanks.h"
#include "platform/Cp437.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/ListRecords.h"

namespace markat::app {
namespace {

constexpr OptionSpec kOptions[] = {{"--list", true, "NAME  the list to print (default: the current list)"}};

}  // namespace

int runListCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  args.expectNoOperands();
  // Only reads: the list is whole on disk at any moment, so a full-screen copy may run.
  CommandFiles files(context);
  std::string listFile = listFileName(files.get(), args.value("--list"), context.err);
  requireExistingList(files.get(), listFile);

  const std::vector<db::AddressRecord> records = readListRecords(files.get(), listFile);
  std::string text;
  for (std::size_t n = 1; n <= records.size(); ++n) {
    const db::AddressRecord& record = records[n - 1];
    if (db::isDeletedRecord(record)) continue;
    text += "#" + std::to_string(n) + "\n";
    for (int k = 1; k <= db::LinesPerRecord; ++k) {
      std::string line = record.line(k);
      std::string_view shown = withoutTrailingSpaces(line);
      if (shown.empty()) continue;
      text += platform::toUtf8(shown);
      text += '\n';
    }
    text += '\n';
  }
  writeAll(context.out, text);
  return 0;
}

}  // namespace markat::app

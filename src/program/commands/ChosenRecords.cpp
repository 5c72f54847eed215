/*
 * Turns the options of a printing command into record numbers, which count from 1. The numbers are
 * gathered first, from --record, --match or the whole list, and the deleted records are then
 * parted from the rest.
 */
#include "program/commands/ChosenRecords.h"

#include "model/text/AsciiCase.h"
#include "program/commands/CommandText.h"
#include "program/commands/RecordSelection.h"

namespace markat::app {
namespace {

std::vector<long long> selected(const CommandArguments& args, const std::vector<db::AddressRecord>& records) {
  // --record with --match is refused before the list is read.
  if (auto selection = args.value("--record")) return parseRecordSpec(*selection, static_cast<long long>(records.size()));
  if (auto text = args.value("--match")) {
    if (text->empty()) throw UsageError("--match needs a text (leave it out for every record)");
    return matchingRecords(records, typedText(*text, "--match"));
  }
  std::vector<long long> all(records.size());
  // Record 1 is element 0, so a list of three gives 1, 2, 3.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<long long>(i + 1);
  return all;
}

}  // namespace

bool pc8Requested(const CommandArguments& args) {
  // No operands gives false, and the word given more than once still counts as one request.
  for (const std::string& operand : args.operands())
    if (upperAscii(operand) != "MRKPC8") throw UsageError("unexpected argument " + operand);
  return !args.operands().empty();
}

std::vector<long long> chosenRecords(const CommandArguments& args, const std::vector<db::AddressRecord>& records,
                                     std::FILE* err) {
  const bool byChoice = args.has("--record") || args.has("--match");
  std::vector<long long> kept, deleted;
  // The index is not checked, so selected() must yield numbers from 1 to records.size().
  for (long long n : selected(args, records))
    (db::isDeletedRecord(records[static_cast<std::size_t>(n - 1)]) ? deleted : kept).push_back(n);
  // Deleted records passed over in a run of the whole list are not reported, since the user did
  // not ask for them.
  if (byChoice && !deleted.empty()) std::fprintf(err, "skipped deleted records: %s\n", formatRecordSpec(deleted).c_str());
  return kept;
}

}  // namespace markat::app

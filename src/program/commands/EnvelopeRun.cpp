/*
 * Hands written envelopes to the print job one at a time and, after a fault, words the message
 * that tells which records to print again. The counts in PrintBreak are positions in the
 * envelopes, which match recordNumbers one for one.
 */
#include "program/commands/EnvelopeRun.h"

#include "program/commands/PrintRun.h"
#include "program/commands/RecordSelection.h"

namespace markat::app {
namespace {

// Copies the numbers from position from up to, but not including, to; both must lie within the
// list.
std::vector<long long> part(const std::vector<long long>& numbers, std::size_t from, std::size_t to) {
  return {numbers.begin() + static_cast<std::ptrdiff_t>(from), numbers.begin() + static_cast<std::ptrdiff_t>(to)};
}

// With records 3, 7, 8, 9 and sent 1, begun 2: record 3 is sent, 7, 8 and 9 are not, and 7 may be
// out in part. Record 7 is still among those to go on with.
CommandFailure faultReport(const PrintBreak& at, const std::vector<long long>& numbers) {
  const std::size_t sent = at.sent, begun = at.begun;
  const std::vector<long long> rest = part(numbers, sent, numbers.size());
  std::string text = at.failedAt ? "printer fault at record " + std::to_string(numbers[*at.failedAt]) + ": "
                                 : std::string("the print job failed as it was handed over: ");
  text += at.error.report() + "\n";
  if (sent == 0)
    text += at.failedAt ? "nothing sent" : "no envelope counts as sent";
  else
    text += "sent records " + formatRecordSpec(part(numbers, 0, sent));
  text += "; not sent: " + formatRecordSpec(rest);
  if (begun == sent + 1)
    text += " (record " + std::to_string(numbers[sent]) + " may have come out in part)";
  else if (begun > sent + 1)
    text += " (records " + formatRecordSpec(part(numbers, sent, begun)) + " may have come out, whole or in part)";
  return CommandFailure(text + "; go on with --record " + listRecordSpec(rest));
}

}  // namespace

HandedOverJob runEnvelopeJob(const std::vector<long long>& recordNumbers, const std::vector<std::string>& envelopes,
                             platform::PrinterPortFactory& ports, const std::string& portSetting, std::FILE* progress) {
  return runPrintJob(
      ports, portSetting, envelopes.size(),
      [&](print::ByteSink& job, const std::function<void()>& envelopeDone) {
        for (const std::string& envelope : envelopes) {
          // One send and one envelopeDone for each envelope keep the job's count in step with the
          // record numbers.
          job.send(envelope);
          envelopeDone();
        }
      },
      progress, [&](const PrintBreak& at) { return faultReport(at, recordNumbers); });
}

}  // namespace markat::app

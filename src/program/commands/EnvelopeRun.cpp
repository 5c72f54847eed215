#include "program/commands/EnvelopeRun.h"

#include <cstdint>
#include <optional>

#include "model/print/EnvelopeEngine.h"
#include "model/print/PortSink.h"
#include "program/commands/CommandContext.h"
#include "program/commands/CommandPrinterPorts.h"
#include "program/commands/RecordSelection.h"

namespace markat::app {
namespace {

std::vector<long long> part(const std::vector<long long>& numbers, std::size_t from, std::size_t to) {
  return {numbers.begin() + static_cast<std::ptrdiff_t>(from), numbers.begin() + static_cast<std::ptrdiff_t>(to)};
}

// An envelope is sent when the printer holds its last byte: a device or pipe holds what
// was written to it, a network printer what it acknowledged on a connection that lasted, a
// port that collects the job (a capture file, the spooler, a rendered file) nothing until
// it is handed over whole. ends[i] is where envelope i ends in the job; the envelopes after
// the held ones that have bytes among those that reached the printer may have come out.
CommandFailure faultReport(const platform::IoError& error, const std::vector<long long>& numbers,
                           const std::vector<std::uint64_t>& ends, const print::PortSink& job,
                           std::optional<std::size_t> failedAt) {
  const std::uint64_t held = job.held();
  std::size_t sent = 0, begun = 0;
  while (sent < ends.size() && ends[sent] <= held) ++sent;
  while (begun < ends.size() && (begun == 0 ? 0 : ends[begun - 1]) < job.reached()) ++begun;
  const std::vector<long long> rest = part(numbers, sent, numbers.size());
  std::string text = failedAt ? "printer fault at record " + std::to_string(numbers[*failedAt]) + ": "
                              : std::string("the print job failed as it was handed over: ");
  text += error.report() + "\n";
  if (sent == 0)
    text += failedAt ? "nothing sent" : "no envelope counts as sent";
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

HandedOverJob runEnvelopeJob(const std::vector<long long>& recordNumbers,
                    const std::function<print::EnvelopeJob(long long recordNumber)>& envelopeOf,
                    platform::PrinterPortFactory& ports, const std::string& portSetting, std::FILE* progress) {
  FailingFaultHandler faults;
  print::PortSink job(ports, faults, portSetting);
  try {
    job.open();
  } catch (const platform::IoError& error) {
    throw CommandFailure("cannot open the printer: " + error.report() + "; nothing sent");
  }
  const auto endProgress = [&] {
    if (progress) std::fputc('\n', progress);
  };
  std::vector<std::uint64_t> ends;
  ends.reserve(recordNumbers.size());
  for (std::size_t i = 0; i < recordNumbers.size(); ++i) {
    try {
      print::printEnvelope(envelopeOf(recordNumbers[i]), job);
    } catch (const platform::IoError& error) {
      endProgress();
      ends.push_back(UINT64_MAX);  // never held whole
      throw faultReport(error, recordNumbers, ends, job, i);
    }
    ends.push_back(job.sent());
    if (progress) std::fprintf(progress, "\r%zu/%zu", i + 1, recordNumbers.size());
  }
  try {
    job.close();
  } catch (const platform::IoError& error) {
    endProgress();
    throw faultReport(error, recordNumbers, ends, job, std::nullopt);
  }
  endProgress();
  return {job.handedOverAs(), job.notices()};
}

}  // namespace markat::app

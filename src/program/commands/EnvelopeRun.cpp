#include "program/commands/EnvelopeRun.h"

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

// A port that delivers as it is written (a device, a pipe, a socket) is the only kind
// whose write can fail; one that collects the job (a capture file, the spooler, a
// rendered file) fails, if at all, when it is handed over, and then nothing of it went.
CommandFailure faultWhileSending(const platform::IoError& error, const std::vector<long long>& numbers, std::size_t failed) {
  const std::string rest = formatRecordSpec(part(numbers, failed, numbers.size()));
  std::string text = "printer fault at record " + std::to_string(numbers[failed]) + ": " + error.report() + "\n";
  text += failed == 0 ? "nothing sent" : "sent records " + formatRecordSpec(part(numbers, 0, failed));
  text += "; not sent: " + rest + " (record " + std::to_string(numbers[failed]) + " may have come out in part)";
  return CommandFailure(text + "; go on with --record " + rest);
}

CommandFailure faultAtHandOver(const platform::IoError& error, const std::vector<long long>& numbers) {
  const std::string all = formatRecordSpec(numbers);
  return CommandFailure("the print job failed as it was handed over: " + error.report() +
                        "\nno envelope counts as sent; not sent: " + all + "; go on with --record " + all);
}

}  // namespace

void runEnvelopeJob(const std::vector<long long>& recordNumbers,
                    const std::function<print::EnvelopeJob(long long recordNumber)>& envelopeOf,
                    platform::PrinterPortFactory& ports, const std::string& portSetting, std::FILE* progress) {
  FailingFaultHandler faults;
  std::optional<print::PortSink> job;
  try {
    job.emplace(ports, faults, portSetting);
  } catch (const platform::IoError& error) {
    throw CommandFailure("cannot open the printer: " + error.report() + "; nothing sent");
  }
  const auto endProgress = [&] {
    if (progress) std::fputc('\n', progress);
  };
  for (std::size_t i = 0; i < recordNumbers.size(); ++i) {
    try {
      print::printEnvelope(envelopeOf(recordNumbers[i]), *job);
    } catch (const platform::IoError& error) {
      endProgress();
      throw faultWhileSending(error, recordNumbers, i);
    }
    if (progress) std::fprintf(progress, "\r%zu/%zu", i + 1, recordNumbers.size());
  }
  try {
    job->close();
  } catch (const platform::IoError& error) {
    endProgress();
    throw faultAtHandOver(error, recordNumbers);
  }
  endProgress();
}

}  // namespace markat::app

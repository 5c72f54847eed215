/*
 * Sends one print job through a port and, on an I/O fault, works out how much of it the printer
 * has. As the write callback ends each piece, the job's running byte count is noted; a fault holds
 * those offsets against what the port reports and hands the result to the caller's report, whose
 * failure is thrown.
 */
#include "program/commands/PrintRun.h"

#include <cstdint>
#include <vector>

#include "model/print/PortSink.h"
#include "program/commands/CommandPrinterPorts.h"

namespace markat::app {
namespace {

// ends[i] is where piece i ends in the job (none for one that never went out whole).
CommandFailure breakReport(const platform::IoError& error, const std::vector<std::uint64_t>& ends,
                           const print::PortSink& job, std::optional<std::size_t> failedAt,
                           const std::function<CommandFailure(const PrintBreak&)>& report) {
  const std::uint64_t held = job.held();
  // With ends 100, 200 and held 100, reached 150, the first piece is sent and two are begun, since
  // the second starts at byte 100.
  std::size_t sent = 0, begun = 0;
  while (sent < ends.size() && ends[sent] <= held) ++sent;
  while (begun < ends.size() && (begun == 0 ? 0 : ends[begun - 1]) < job.reached()) ++begun;
  // An empty piece that ends exactly at held counts as sent but not as begun, so begun is raised
  // to sent.
  return report(PrintBreak{error, failedAt, sent, std::max(sent, begun)});
}

}  // namespace

HandedOverJob runPrintJob(platform::PrinterPortFactory& ports, const std::string& portSetting, std::size_t pieces,
                          const std::function<void(print::ByteSink& job, const std::function<void()>& pieceDone)>& write,
                          std::FILE* progress, const std::function<CommandFailure(const PrintBreak&)>& report) {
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
  ends.reserve(pieces);
  try {
    write(job, [&] {
      ends.push_back(job.sent());
      if (progress) std::fprintf(progress, "\r%zu/%zu", ends.size(), pieces);
    });
  } catch (const platform::IoError& error) {
    endProgress();
    // Taken before the push below, while the count of finished pieces is still the index of the
    // unfinished one.
    const std::size_t failedAt = ends.size();
    ends.push_back(UINT64_MAX);  // never held whole
    throw breakReport(error, ends, job, failedAt, report);
  }
  try {
    job.close();
  } catch (const platform::IoError& error) {
    endProgress();
    throw breakReport(error, ends, job, std::nullopt, report);
  }
  endProgress();
  return {job.handedOverAs(), job.notices()};
}

}  // namespace markat::app

#pragma once
// One print job of a command, piece by piece (an envelope, a sheet of labels), and which
// pieces the printer holds when it fails.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/print/ByteSink.h"
#include "platform/IoError.h"
#include "platform/PrinterPort.h"
#include "program/commands/CommandContext.h"

namespace markat::app {

// Where a job broke off. A piece is sent when the printer holds its last byte: a device
// or pipe holds what was written to it, a network printer what it acknowledged on a
// connection that lasted, a port that collects the job (a capture file, the spooler, a
// rendered file) nothing until it is handed over whole.
struct PrintBreak {
  const platform::IoError& error;
  std::optional<std::size_t> failedAt;  // the piece being sent; none: the job failed as it was handed over
  std::size_t sent;                     // the pieces the printer holds whole, from the first
  std::size_t begun;                    // sent, and those after it that may have come out in part
};

// What the printer made of a job handed over.
struct HandedOverJob {
  std::string as;                    // PrinterPort::handedOverAs
  std::vector<std::string> notices;  // PrinterPort::notices
};

// Sends the job, written by `write`, which calls pieceDone() after each of its `pieces`,
// on the port the setting leads to, and hands it over. progress, when not null, gets
// "12/50" as each piece is passed to the port. A printer fault ends the run with the
// CommandFailure that report makes of it; a port that cannot be opened sends nothing.
// Returns what the printer made of the job.
HandedOverJob runPrintJob(platform::PrinterPortFactory& ports, const std::string& portSetting, std::size_t pieces,
                          const std::function<void(print::ByteSink& job, const std::function<void()>& pieceDone)>& write,
                          std::FILE* progress, const std::function<CommandFailure(const PrintBreak&)>& report);

}  // namespace markat::app

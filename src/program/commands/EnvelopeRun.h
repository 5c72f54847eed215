#pragma once
// Envelopes sent as one print job, and what to tell the user when the printer fails.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/PrinterPort.h"
#include "program/commands/PrintRun.h"

namespace markat::app {

// Sends the envelopes (the bytes of each, one per record number), in order, as one job on
// the port the setting leads to, and hands the job over. progress, when not null, gets
// "12/50" as each envelope is passed to the port. A printer fault ends the run: throws
// CommandFailure saying which envelopes were sent and how to go on with --record. Returns
// what the printer made of the job.
HandedOverJob runEnvelopeJob(const std::vector<long long>& recordNumbers, const std::vector<std::string>& envelopes,
                             platform::PrinterPortFactory& ports, const std::string& portSetting, std::FILE* progress);

}  // namespace markat::app

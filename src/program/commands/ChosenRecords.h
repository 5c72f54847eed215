#pragma once
// The records a printing command works on, chosen as markat envelopes chooses them: every
// record, --record SPEC or --match TEXT; deleted ones left out; and the word MRKPC8.
#include <cstdio>
#include <vector>

#include "model/lists/AddressRecord.h"
#include "program/commands/CommandArguments.h"

namespace markat::app {

// Whether the operands are the word MRKPC8 (any case); throws UsageError for any other.
bool pc8Requested(const CommandArguments& args);

// The numbers --record or --match choose, or all; deleted records left out (and named on
// err when they were chosen by number or text). The rest keep their order.
std::vector<long long> chosenRecords(const CommandArguments& args, const std::vector<db::AddressRecord>& records,
                                     std::FILE* err);

}  // namespace markat::app

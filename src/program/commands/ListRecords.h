#pragma once
// The records of a list file as the commands read them: every whole record, in order,
// record n at index n - 1; bytes after the last whole record are left out.
#include <string>
#include <vector>

#include "model/exchange/RecordLines.h"
#include "model/lists/AddressRecord.h"
#include "platform/FileSystem.h"

namespace markat::app {

std::vector<db::AddressRecord> readListRecords(platform::FileSystem& files, const std::string& listFile);

// The five lines of a record, and back.
exchange::RecordLines linesOf(const db::AddressRecord& record);
db::AddressRecord recordOf(const exchange::RecordLines& lines);

// The lines of every undeleted record, in order.
std::vector<exchange::RecordLines> undeletedLines(const std::vector<db::AddressRecord>& records);

}  // namespace markat::app

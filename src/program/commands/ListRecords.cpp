/*
 * Reads a list file into fixed-size records and converts between a record and its lines, so that
 * commands can plan with lines and write back bytes.
 */
#include "program/commands/ListRecords.h"

#include "program/commands/CommandContext.h"

namespace markat::app {

std::vector<db::AddressRecord> readListRecords(platform::FileSystem& files, const std::string& listFile) {
  return withMemoryFor("read " + listFile, [&] {
    const std::string bytes = files.readFile(listFile);
    // The integer division leaves a partial record out: two and a half records' worth of bytes
    // gives 2.
    std::vector<db::AddressRecord> records(bytes.size() / db::RecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
      bytes.copy(records[i].bytes.data(), db::RecordSize, i * db::RecordSize);
    return records;
  });
}

exchange::RecordLines linesOf(const db::AddressRecord& record) {
  exchange::RecordLines lines;
  // Records number their lines from 1, the array from 0.
  for (int k = 1; k <= db::LinesPerRecord; ++k) lines[static_cast<std::size_t>(k - 1)] = record.line(k);
  return lines;
}

db::AddressRecord recordOf(const exchange::RecordLines& lines) {
  db::AddressRecord record;
  for (int k = 1; k <= db::LinesPerRecord; ++k) record.setLine(k, lines[static_cast<std::size_t>(k - 1)]);
  return record;
}

// Skipping deleted records closes the gaps, so an index in the result is not a record number.
std::vector<exchange::RecordLines> undeletedLines(const std::vector<db::AddressRecord>& records) {
  std::vector<exchange::RecordLines> lines;
  for (const db::AddressRecord& record : records)
    if (!db::isDeletedRecord(record)) lines.push_back(linesOf(record));
  return lines;
}

}  // namespace markat::app

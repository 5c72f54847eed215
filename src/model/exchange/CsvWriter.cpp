/*
 * Builds the CSV text in memory: writeCsv emits a fixed header and then the records in order,
 * handing each line to appendField for conversion from code page 437 and for quoting.
 */
#include "model/exchange/CsvWriter.h"

#include "platform/Cp437.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

void appendField(std::string& out, std::string_view cp437) {
  std::string text = platform::toUtf8(app::withoutTrailingSpaces(cp437));
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  // With its comma forcing the quotes, 5" pipe, steel is written as "5"" pipe, steel".
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string writeCsv(const std::vector<RecordLines>& records) {
  std::string out = "Line 1,Line 2,Line 3,Line 4,Line 5\r\n";
  for (const RecordLines& record : records) {
    if (isDeleted(record)) continue;
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) out += ',';
      appendField(out, record[i]);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace markat::exchange

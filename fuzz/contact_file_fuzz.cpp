// Any bytes as an address-book file: reading never fails, and every record laid out from
// what was read has five lines of exactly 30 characters and is not a deleted record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PlainTransliterator.h"
#include "model/exchange/ContactReader.h"
#include "model/exchange/ImportPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace markat::exchange;
  ContactFile file = readContactFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (file.format == ContactFormat::None && file.problem.empty()) std::abort();
  markat::fuzz::PlainTransliterator transliterator;
  ImportPlan plan = planImport({}, file.contacts, transliterator);
  if (plan.records.size() > MaxListRecords) std::abort();
  for (const RecordLines& lines : plan.records) {
    if (isDeleted(lines)) std::abort();
    for (const std::string& line : lines)
      if (line.size() != LineWidth) std::abort();
  }
  summaryLine(plan.counts);
  return 0;
}

// Any bytes as an LDIF file and as abook's address book, read by those readers whatever
// the file starts with: reading never fails, every line the readers note is one of the
// file's, and every record laid out has five lines of exactly 30 characters and is not a
// deleted record.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PlainTransliterator.h"
#include "model/exchange/AbookReader.h"
#include "model/exchange/ImportPlan.h"
#include "model/exchange/LdifReader.h"

namespace {

using namespace markat::exchange;

void checkRecords(const ContactCollector& read, std::string_view bytes) {
  const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  for (const ReadNote& note : read.notes)
    if (note.line < 1 || note.line > lines) std::abort();
  markat::fuzz::PlainTransliterator transliterator;
  ImportPlan plan = planImport({}, read.contacts, transliterator);
  for (const RecordLines& record : plan.records) {
    if (isDeleted(record)) std::abort();
    for (const std::string& line : record)
      if (line.size() != LineWidth) std::abort();
  }
}

template <typename Reader>
void readWith(Reader reader, std::string_view bytes, bool utf8) {
  StringSource source(bytes);
  LineReader lines(source);
  LineDecoder decoder(utf8);
  ContactCollector read;
  reader(lines, decoder, read);
  checkRecords(read, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool utf8 : {true, false}) {
    readWith(readLdif, bytes, utf8);
    readWith(readAbookFile, bytes, utf8);
  }
  return 0;
}

#include "model/exchange/ContactReader.h"

#include <algorithm>

#include "model/exchange/CsvReader.h"
#include "model/exchange/TextEncoding.h"
#include "model/exchange/VCardReader.h"

namespace markat::exchange {

ContactFile readContactFile(std::string_view bytes) {
  std::string decoded;
  if (hasUtf16Mark(bytes)) {
    decoded = utf16ToUtf8(bytes);
    bytes = decoded;
  }
  ContactFile file;
  if (looksLikeVCard(bytes)) {
    file.format = ContactFormat::VCard;
    file.contacts = readVCards(bytes);
    return file;
  }
  if (withoutUtf8Mark(bytes).find_first_not_of(" \t\r\n") == std::string_view::npos) {
    file.problem = "the file is empty";
    return file;
  }
  // Text holds no control bytes but tabs, line ends and form feeds; anything else is a
  // file of another kind.
  auto isControl = [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || byte == 0x7F;
  };
  if (std::any_of(bytes.begin(), bytes.end(), isControl)) {
    file.problem = "the file is neither vCard nor CSV text";
    return file;
  }
  CsvContacts csv = readCsvContacts(textToUtf8(bytes));
  if (!csv.problem.empty()) {
    file.problem = (csv.unreadable ? "the CSV text could not be read to its end: " : "not an address CSV: ") + csv.problem;
    return file;
  }
  file.format = ContactFormat::Csv;
  file.contacts = std::move(csv.contacts);
  return file;
}

}  // namespace markat::exchange

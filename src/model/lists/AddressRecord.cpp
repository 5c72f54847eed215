#include "model/lists/AddressRecord.h"

#include <algorithm>

namespace markat::db {

std::string AddressRecord::line(int k) const {
  return std::string(bytes.data() + (k - 1) * LineWidth, LineWidth);
}

void AddressRecord::setLine(int k, std::string_view text) {
  std::string fitted = fitLine(text);
  std::copy(fitted.begin(), fitted.end(), bytes.begin() + (k - 1) * LineWidth);
}

std::string fitLine(std::string_view text) {
  std::string line(text.substr(0, LineWidth));
  line.resize(LineWidth, ' ');
  return line;
}

bool isDeletedRecord(const AddressRecord& record) {
  return isDeletedRecord(std::string_view(record.bytes.data(), RecordSize));
}

namespace {

std::string_view withoutLeadingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Only blanks count: the zero bytes of a default record do not make a blank line.
bool isBlankLine(const AddressRecord& record, int k) { return record.line(k) == std::string(LineWidth, ' '); }

}  // namespace

void setTypedLine(AddressRecord& record, int k, std::string_view text) {
  record.setLine(k, k == 1 ? withoutLeadingBlanks(text) : text);
}

StoreCheck prepareForStoring(AddressRecord& record) {
  setTypedLine(record, 1, record.line(1));
  if (!isBlankLine(record, 1)) return StoreCheck::Store;
  for (int k = 2; k <= LinesPerRecord; ++k)
    if (!isBlankLine(record, k)) return StoreCheck::EmptyNameLine;
  return StoreCheck::NothingToStore;
}

void blankRecord(AddressRecord& record) { record.bytes.fill(' '); }

AddressRecord makeRecord(std::initializer_list<std::string_view> lines) {
  AddressRecord record;
  // A new record holds zero bytes, so lines not given must be blanked first.
  blankRecord(record);
  int k = 1;
  for (std::string_view text : lines) {
    if (k > LinesPerRecord) break;
    record.setLine(k++, text);
  }
  return record;
}

}  // namespace markat::db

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

bool isDeletedRecord(const AddressRecord& record) { return record.bytes[0] == ' '; }

void blankRecord(AddressRecord& record) { record.bytes.fill(' '); }

AddressRecord makeRecord(std::initializer_list<std::string_view> lines) {
  AddressRecord record;
  blankRecord(record);
  int k = 1;
  for (std::string_view text : lines) {
    if (k > LinesPerRecord) break;
    record.setLine(k++, text);
  }
  return record;
}

}  // namespace markat::db

#pragma once
// An address: five lines of exactly 30 code page 437 characters, 150 bytes on disk.
#include <array>
#include <string>
#include <string_view>

namespace markat::db {

constexpr int RecordSize = 150;
constexpr int LineWidth = 30;
constexpr int LinesPerRecord = 5;

struct AddressRecord {
  // All zero bytes: the empty record, what reading past the end of a list gives.
  std::array<char, RecordSize> bytes{};

  // Line k (1 to 5), all 30 characters.
  std::string line(int k) const;
  // Stores text into line k: its first 30 characters, padded with blanks.
  void setLine(int k, std::string_view text);
  bool operator==(const AddressRecord&) const = default;
};

// Text cut or padded with blanks to a record line.
std::string fitLine(std::string_view text);

// A record whose line 1 begins with a blank is deleted.
bool isDeletedRecord(const AddressRecord& record);

// Sets all five lines to 30 blanks.
void blankRecord(AddressRecord& record);

// A record of the given lines (missing lines blank).
AddressRecord makeRecord(std::initializer_list<std::string_view> lines);

}  // namespace markat::db

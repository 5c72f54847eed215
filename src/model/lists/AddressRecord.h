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
// The same for the 150 bytes of a record as they lie in a file.
inline bool isDeletedRecord(std::string_view recordBytes) { return recordBytes.front() == ' '; }

// Stores a line the user typed: like setLine, except that line 1 loses its leading
// blanks, since a stored line 1 that begins with a blank marks a deleted record.
void setTypedLine(AddressRecord& record, int k, std::string_view text);

// Whether a typed or changed record may be written to its list.
enum class StoreCheck {
  Store,           // line 1 holds text
  EmptyNameLine,   // text below an empty line 1: stored, it would read as deleted
  NothingToStore,  // all five lines empty
};
// Drops the leading blanks of line 1, then checks the record.
StoreCheck prepareForStoring(AddressRecord& record);

// Sets all five lines to 30 blanks.
void blankRecord(AddressRecord& record);

// A record of the given lines (missing lines blank).
AddressRecord makeRecord(std::initializer_list<std::string_view> lines);

}  // namespace markat::db

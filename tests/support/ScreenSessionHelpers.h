#pragma once
// Shared pieces of the database screen sessions and the list tests: records and
// numbered lists, keys, and reading the screen and the list file.
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/lists/AddressRecord.h"
#include "platform/Key.h"
#include "platform/Screen.h"
#include "support/ScreenChecks.h"

namespace markat::test {

inline const platform::Key EscKey = platform::Key::character(platform::Char::Esc);
inline const platform::Key PgUpKey = platform::Key::extended(platform::Scan::PgUp);
inline const platform::Key PgDnKey = platform::Key::extended(platform::Scan::PgDn);
inline const platform::Key F4Key = platform::Key::extended(platform::Scan::F4);

inline std::string recordBytes(const db::AddressRecord& record) {
  return std::string(record.bytes.data(), db::RecordSize);
}

// The bytes of one record of the given lines.
inline std::string recordBytes(std::initializer_list<std::string_view> lines) {
  return recordBytes(db::makeRecord(lines));
}

// Record n of a numbered list reads "NAME n", "STREET n", "TOWN n".
inline db::AddressRecord numberedRecord(int n) {
  const std::string k = std::to_string(n);
  return db::makeRecord({"NAME " + k, "STREET " + k, "TOWN " + k});
}

// Records 1 to count; those in `deleted` have an empty first line.
inline std::string numberedList(int count, std::initializer_list<int> deleted = {}) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    bool blank = false;
    for (int d : deleted) blank = blank || d == n;
    const std::string k = std::to_string(n);
    bytes += blank ? recordBytes({"", "STREET " + k, "TOWN " + k}) : recordBytes(numberedRecord(n));
  }
  return bytes;
}

// Record n (from 1) of a list file's bytes.
inline std::string recordIn(const std::string& listFile, int n) {
  return listFile.substr(static_cast<std::size_t>(n - 1) * db::RecordSize, db::RecordSize);
}

inline bool sameColour(const platform::Cell& cell, platform::ColourPair colour) {
  return cell.foreground == (colour.foreground & 15) && cell.background == colour.background &&
         cell.blink == (colour.foreground >= 16);
}

// True when every cell of the run has the colour.
inline bool runHasColour(const platform::Screen& s, int row, int col, int length, platform::ColourPair colour) {
  for (int c = col; c < col + length; ++c)
    if (!sameColour(s.cell(row, c), colour)) return false;
  return true;
}

inline bool showsMainMenu(const platform::Screen& s) { return s.text(21, 3, 27) == "Add New Names To Database"; }

}  // namespace markat::test

#include "model/lists/ListDirectory.h"

#include <algorithm>

#include "model/lists/ListName.h"

namespace markat::db {
namespace {

// Cut or padded with blanks to a width.
std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::string directoryCell(const platform::DirectoryEntry& entry) {
  const std::string& name = entry.name;
  std::size_t dot = name.rfind('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  // Names longer than DOS allowed are cut so that the columns stay in place.
  return fitted(base, 8) + "." + fitted(extension, 3) + (entry.isDirectory ? "<DIR> " : "      ");
}

std::vector<std::string> directoryRows(const std::vector<platform::DirectoryEntry>& entries) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i % DirectoryCellsPerRow == 0) rows.emplace_back();
    rows.back() += directoryCell(entries[i]);
  }
  for (std::string& row : rows)
    if (row.size() > DirectoryRowWidth) row.resize(DirectoryRowWidth);
  return rows;
}

bool opensByItsName(const platform::DirectoryEntry& entry) {
  return entry.isDirectory || storedListFile(entry.name) == entry.name;
}

std::vector<std::string> ListDirectory(platform::FileSystem& files) {
  std::vector<platform::DirectoryEntry> entries = files.listLists();
  std::erase_if(entries, [](const platform::DirectoryEntry& entry) { return !opensByItsName(entry); });
  // In name order, so that a list is found where the reader looks for it.
  std::sort(entries.begin(), entries.end(),
            [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) { return a.name < b.name; });
  return directoryRows(entries);
}

}  // namespace markat::db

#include "model/lists/ListDirectory.h"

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

std::vector<std::string> ListDirectory(platform::FileSystem& files) { return directoryRows(files.listLists()); }

}  // namespace markat::db

#pragma once
// The "*.LST" entries of the data directory as the SELECT DATABASE screen lists them:
// cells of 18 columns, four to a row.
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace markat::db {

constexpr int DirectoryCellWidth = 18;
constexpr int DirectoryCellsPerRow = 4;
// The fourth cell of a row shows only its name and extension.
constexpr int DirectoryRowWidth = 66;

// Base name in 8 columns, "." and the extension in 4, then "<DIR> " or 6 blanks.
std::string directoryCell(const platform::DirectoryEntry& entry);

// The rows of cells, in the order the entries come.
std::vector<std::string> directoryRows(const std::vector<platform::DirectoryEntry>& entries);

// True for a directory, and for a list file that typing its base name opens (a name in
// lower case, or longer than eight characters, would open another file).
bool opensByItsName(const platform::DirectoryEntry& entry);

// The rows for the list files of the directory that the screen can open, in name order.
std::vector<std::string> ListDirectory(platform::FileSystem& files);

}  // namespace markat::db

#pragma once
// Files a command names on its command line (import's FILEs, export's --output): paths
// of the user's, relative to the directory the command runs in.
#include <string>
#include <string_view>

namespace markat::app {

// path as it stands when absolute, else taken from the directory.
std::string resolvePath(const std::string& directory, const std::string& path);

// True when the two paths (taken from the directory when relative) reach one file: the
// same device and inode when both exist, else the same path once "." and ".." are gone.
bool sameFile(const std::string& directory, const std::string& first, const std::string& second);

// The whole file; throws CommandFailure naming the path as the user gave it.
std::string readNamedFile(const std::string& directory, const std::string& path);

// Replaces the file whole (a synced temporary file beside it, renamed over it), so that
// an interruption leaves the old file or the new one; throws CommandFailure.
void replaceNamedFile(const std::string& directory, const std::string& path, std::string_view bytes);

}  // namespace markat::app

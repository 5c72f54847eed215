#pragma once
// Files a command names on its command line (import's FILEs, export's --output): paths
// of the user's, relative to the directory the command runs in.
#include <cstddef>
#include <string>
#include <string_view>

namespace markat::app {

// path as it stands when absolute, else taken from the directory.
std::string resolvePath(const std::string& directory, const std::string& path);

// True when the two paths (taken from the directory when relative) reach one file: the
// same device and inode when both exist, else the same path once "." and ".." are gone.
bool sameFile(const std::string& directory, const std::string& first, const std::string& second);

// The most a command reads of a file it is given: a stream such as /dev/zero never ends.
inline constexpr std::size_t MaxInputBytes = std::size_t{1} << 30;

// The whole file, of at most MaxInputBytes; throws CommandFailure naming the path as the
// user gave it.
std::string readNamedFile(const std::string& directory, const std::string& path);

// Replaces the file whole (a synced temporary file beside it, renamed over it), so that
// an interruption leaves the old file or the new one; a stream (a pipe, a device,
// /dev/stdout) is written in place. Throws CommandFailure.
void replaceNamedFile(const std::string& directory, const std::string& path, std::string_view bytes);

}  // namespace markat::app

#include "program/commands/CommandPaths.h"

#include <sys/stat.h>
#include <system_error>

#include "platform/FileSystem.h"
#include "program/commands/CommandContext.h"

namespace markat::app {
namespace {

struct SplitPath {
  std::string directory;
  std::string name;
};

SplitPath split(const std::string& fullPath) {
  const std::size_t slash = fullPath.rfind('/');
  if (slash == std::string::npos) return {".", fullPath};
  return {slash == 0 ? "/" : fullPath.substr(0, slash), fullPath.substr(slash + 1)};
}

}  // namespace

std::string resolvePath(const std::string& directory, const std::string& path) {
  return path.starts_with('/') ? path : directory + "/" + path;
}

bool sameFile(const std::string& directory, const std::string& first, const std::string& second) {
  const std::string a = resolvePath(directory, first), b = resolvePath(directory, second);
  struct stat sa {}, sb {};
  // By identity when both exist (links, "./" and "sub/.." included); by name otherwise.
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return a == b;
}

std::string readNamedFile(const std::string& directory, const std::string& path) {
  SplitPath where = split(resolvePath(directory, path));
  try {
    return platform::PosixFileSystem(where.directory).readFile(where.name);
  } catch (const platform::IoError& error) {
    throw CommandFailure("cannot read " + path + ": " + error.reason);
  }
}

void replaceNamedFile(const std::string& directory, const std::string& path, std::string_view bytes) {
  SplitPath where = split(resolvePath(directory, path));
  if (where.name.empty()) throw CommandFailure(path + " names a directory, not a file");
  try {
    platform::PosixFileSystem(where.directory).replaceFile(where.name, bytes);
  } catch (const platform::IoError& error) {
    throw CommandFailure("cannot write " + path + ": " + error.reason);
  }
}

}  // namespace markat::app

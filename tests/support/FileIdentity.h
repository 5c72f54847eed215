#pragma once
// Which file a path names: a file rewritten through a new file and a rename gets a new
// inode, one left alone keeps its own.
#include <sys/stat.h>

#include <string>

namespace markat::test {

inline ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace markat::test

#pragma once
// A mount over a test's directory: the directory bound onto itself (so that it can turn
// read-only on its own) or a small memory disk. Needs root.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace markat::test {

// A mount over a test's directory, always undone, even when the test fails.
class MountedDirectory {
 public:
  explicit MountedDirectory(std::string dir) : dir_(std::move(dir)) {}
  ~MountedDirectory() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  MountedDirectory(const MountedDirectory&) = delete;
  MountedDirectory& operator=(const MountedDirectory&) = delete;

  // The directory mounted on itself, so that it can be made read-only on its own.
  bool bindToItself() { return mountWith(dir_.c_str(), nullptr, MS_BIND, nullptr); }
  bool setReadOnly(bool readOnly) {
    return mountWith(nullptr, nullptr, MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0), nullptr);
  }
  // A small memory disk in place of the directory.
  bool smallDisk(const char* size) {
    std::string options = std::string("size=") + size;
    return mountWith("tmpfs", "tmpfs", 0, options.c_str());
  }
  const std::string& problem() const { return problem_; }

 private:
  bool mountWith(const char* source, const char* type, unsigned long flags, const char* options) {
    if (::mount(source, dir_.c_str(), type, flags, options) != 0) {
      problem_ = std::strerror(errno);
      return false;
    }
    mounted_ = true;
    return true;
  }

  std::string dir_;
  bool mounted_ = false;
  std::string problem_;
};

}  // namespace markat::test

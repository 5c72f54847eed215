#pragma once
// A module of this program's own (markat_NAME.so), opened on first use so that the heavy
// libraries behind it (cairo, fontconfig, libcups, ICU) are never loaded at start-up.
#include <memory>
#include <string>

namespace markat::platform {

class LoadedModule {
 public:
  // Looks in MARKAT_MODULE_DIR when set, beside the running executable, in the module
  // directory of the tree it was installed into, then where the build installs them. nullptr with problem set when none opens.
  static std::unique_ptr<LoadedModule> open(const std::string& name, std::string& problem);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // The address of an exported symbol, nullptr when the module lacks it.
  void* symbol(const char* name) const;

 private:
  explicit LoadedModule(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace markat::platform

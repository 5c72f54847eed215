/*
 * Finds a module's shared library in a list of directories, opens it and ties the handle to a
 * LoadedModule, whose destructor closes it. Addresses obtained from symbol must not be used after
 * that.
 */
#include "platform/LoadedModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#ifndef MARKAT_MODULE_INSTALL_DIR
#define MARKAT_MODULE_INSTALL_DIR "/usr/local/lib/markat"
#define MARKAT_MODULE_RELATIVE_DIR "../lib/markat"
#endif

namespace markat::platform {
namespace {

std::string executableDirectory() {
  std::vector<char> path(4096);
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so the length has to come from n.
  std::string text(path.data(), static_cast<std::size_t>(n));
  auto slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

}  // namespace

std::unique_ptr<LoadedModule> LoadedModule::open(const std::string& name, std::string& problem) {
  std::vector<std::string> directories;
  if (const char* dir = std::getenv("MARKAT_MODULE_DIR"); dir && *dir) directories.emplace_back(dir);
  if (std::string dir = executableDirectory(); !dir.empty()) {
    directories.push_back(dir);
    // With the default setting, a program in /opt/m/bin also looks in /opt/m/bin/../lib/markat.
    directories.push_back(dir + "/" + MARKAT_MODULE_RELATIVE_DIR);
  }
  directories.emplace_back(MARKAT_MODULE_INSTALL_DIR);
  problem.clear();
  for (const std::string& dir : directories) {
    std::string path = dir + "/markat_" + name + ".so";
    if (::access(path.c_str(), R_OK) != 0) continue;
    // RTLD_NOW makes unresolved functions fail here instead of at their first call. A readable
    // file that fails to load ends the search, so problem keeps the loader's own reason.
    if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return std::unique_ptr<LoadedModule>(new LoadedModule(handle));
    problem = ::dlerror();
    return nullptr;
  }
  problem = "the module markat_" + name + ".so is not installed";
  return nullptr;
}

LoadedModule::~LoadedModule() { ::dlclose(handle_); }

void* LoadedModule::symbol(const char* name) const { return ::dlsym(handle_, name); }

}  // namespace markat::platform

#pragma once
// What a shell command line printed, standard error included, for tests that read the
// output of poppler-utils and the like.
#include <cstdio>
#include <string>

namespace markat::test {

inline std::string shellOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

}  // namespace markat::test

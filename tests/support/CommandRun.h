#pragma once
// Runs a command in-process in a directory, with its standard output and error captured.
#include <string>
#include <vector>

namespace markat::test {

struct CommandResult {
  int status = -1;  // -1: the words named no command
  std::string out;
  std::string err;
};

CommandResult runMarkatCommand(const std::string& directory, const std::vector<std::string>& words);

}  // namespace markat::test

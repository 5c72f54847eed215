#pragma once
// Runs a command in-process in a directory, with its standard output and error captured.
#include <string>
#include <vector>

#include "program/commands/CommandContext.h"

namespace markat::test {

struct CommandResult {
  int status = -1;  // -1: the words named no command
  std::string out;
  std::string err;
};

// A run whose context a test may change first: its own files or printer ports.
class CapturedCommand {
 public:
  explicit CapturedCommand(const std::string& directory) { context.directory = directory; }
  // Runs the words with out and err captured (whatever the context held for them).
  CommandResult run(const std::vector<std::string>& words);

  app::CommandContext context;
};

CommandResult runMarkatCommand(const std::string& directory, const std::vector<std::string>& words);

// The text after `start` up to the first of the stop characters: a part of a report.
inline std::string after(const std::string& text, const std::string& start, const char* stops) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return "";
  const std::size_t from = at + start.size();
  return text.substr(from, text.find_first_of(stops, from) - from);
}

}  // namespace markat::test

#pragma once
// The commands a first argument names (markat list, ...), run instead of the full-screen
// program and without a terminal.
#include <optional>
#include <string>
#include <vector>

#include "program/commands/CommandContext.h"

namespace markat::app {

// The exit status of the command that words[0] names: 0 done, 1 failed (with a message
// on the context's err), 2 a usage error; nullopt when words[0] names no command.
std::optional<int> runCommand(const std::vector<std::string>& words, const CommandContext& context);

// One usage line per command, for --help.
std::string commandUsage();
// The words that name the commands, "import, export, ...".
std::string commandNames();

int runImportCommand(const std::vector<std::string>& words, const CommandContext& context);
int runExportCommand(const std::vector<std::string>& words, const CommandContext& context);
int runEnvelopesCommand(const std::vector<std::string>& words, const CommandContext& context);
int runLabelsCommand(const std::vector<std::string>& words, const CommandContext& context);
int runListCommand(const std::vector<std::string>& words, const CommandContext& context);
int runPortCommand(const std::vector<std::string>& words, const CommandContext& context);
int runBarcodeCommand(const std::vector<std::string>& words, const CommandContext& context);
int runRenderCommand(const std::vector<std::string>& words, const CommandContext& context);

}  // namespace markat::app

/*
 * Works out which list file a command is to use, checks that it exists, and writes a command's
 * output. Nothing here returns an error code: a held lock, an absent list or a failed write leaves
 * as CommandFailure, a bad --list as UsageError, a closed pipe as OutputClosed. The name is
 * resolved before requireExistingList is asked about it, because listFileName itself does not look
 * for the list on disk.
 */
#include "program/commands/CommandContext.h"

#include <cerrno>
#include <cstring>

#include "model/lists/ListName.h"
#include "model/settings/Settings.h"
#include "program/commands/CommandArguments.h"

namespace markat::app {

// When this throws, the finished member lock_ is destroyed again, so a CommandLock that exists is
// one that holds the directory.
CommandLock::CommandLock(const std::string& directory) : lock_(directory) {
  if (!lock_.acquired()) throw CommandFailure(lock_.problem());
}

std::string listFileName(platform::FileSystem& files, const std::optional<std::string>& listOption,
                         std::FILE* notices) {
  if (!listOption) {
    // A directory without MARKAT.CFG is no error: default settings supply the name.
    Settings settings = files.exists(ConfigFile) ? parseSettings(files.readFile(ConfigFile)) : Settings{};
    // The full-screen program opens ADDRESS.LST in place of such a name, and so do the commands.
    if (std::optional<std::string> name = db::storedListFile(settings.databaseName)) return *name;
    std::fprintf(notices, "%s\n", db::UnusableStoredListNotice);
    return DefaultListFile;
  }
  db::ListNameChoice choice = db::chooseListName(*listOption);
  switch (choice.outcome) {
    case db::ListNameChoice::Outcome::Chosen:
      return choice.name;
    case db::ListNameChoice::Outcome::KeepCurrent:
      throw UsageError("--list needs a list name");
    case db::ListNameChoice::Outcome::Reserved:
      throw UsageError(choice.name + " is the compaction's temporary file, not a list");
    // Leaves the switch for the throw below it, which names the offending character in
    // choice.invalid.
    case db::ListNameChoice::Outcome::InvalidCharacter:
      break;
  }
  throw UsageError("\"" + *listOption + "\" is not a list name: a list name cannot hold '" +
                   std::string(1, choice.invalid) + "'");
}

void requireExistingList(platform::FileSystem& files, const std::string& listFile) {
  if (!files.exists(listFile)) throw CommandFailure("there is no list " + listFile + " here");
}

void writeAll(std::FILE* stream, std::string_view bytes) {
  // fwrite may only have filled the stream's buffer, so a full disk or a vanished reader can first
  // show in fflush. EPIPE is seen here only where SIGPIPE does not end the process first.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0) {
    if (errno == EPIPE) throw OutputClosed{};
    throw CommandFailure(std::string("cannot write the output: ") + std::strerror(errno));
  }
}

}  // namespace markat::app

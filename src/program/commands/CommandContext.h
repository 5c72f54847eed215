#pragma once
// What every command works with: the data directory, where its data and its reports go,
// and the list it names.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/DirectoryLock.h"
#include "platform/FileSystem.h"

namespace markat::app {

struct CommandContext {
  std::string directory = ".";
  std::FILE* out = stdout;  // data only (export, list)
  std::FILE* err = stderr;  // reports and progress
};

// A command that could not do its work: exit status 1 and the message.
struct CommandFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The directory lock, held for the life of the object; throws CommandFailure when a
// full-screen copy (or another command) holds it.
class CommandLock {
 public:
  explicit CommandLock(const std::string& directory);

 private:
  platform::DirectoryLock lock_;
};

// The list file a command works on: NAME as the database screen takes it (friends means
// FRIENDS.LST), or the current list of MARKAT.CFG without --list. Throws UsageError for a
// NAME that is no list name.
std::string listFileName(platform::FileSystem& files, const std::optional<std::string>& listOption);

// Throws CommandFailure when the list does not exist: only import creates lists.
void requireExistingList(platform::FileSystem& files, const std::string& listFile);

// Writes all of the bytes to the stream; throws CommandFailure when it cannot.
void writeAll(std::FILE* stream, std::string_view bytes);

}  // namespace markat::app

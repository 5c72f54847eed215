#pragma once
// What every command works with: the data directory, where its data and its reports go,
// and the list it names.
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/labels/TemplateFiles.h"
#include "platform/DirectoryLock.h"
#include "platform/FileSystem.h"
#include "platform/PrinterPort.h"

namespace markat::app {

struct CommandContext {
  std::string directory = ".";
  std::FILE* out = stdout;  // data only (export, list)
  std::FILE* err = stderr;  // reports and progress
  // What the commands reach the data directory and the printer ports through; nullptr
  // (as the program runs them) for the files on disk and the system's ports. Tests put
  // their own here to fail or stop an operation at a chosen moment.
  platform::FileSystem* files = nullptr;
  platform::PrinterPortFactory* printers = nullptr;
  // Where label templates are read from; nullptr for the installed database and the user's.
  const labels::TemplateSources* templates = nullptr;
};

// The files of the context: its own, or those of its directory on disk.
class CommandFiles {
 public:
  explicit CommandFiles(const CommandContext& context)
      : disk_(context.directory), files_(context.files ? *context.files : disk_) {}
  CommandFiles(const CommandFiles&) = delete;
  CommandFiles& operator=(const CommandFiles&) = delete;
  platform::FileSystem& get() { return files_; }

 private:
  platform::PosixFileSystem disk_;
  platform::FileSystem& files_;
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
// FRIENDS.LST), or the current list of MARKAT.CFG without --list (ADDRESS.LST, said on
// notices, when it names none). Throws UsageError for a NAME that is no list name.
std::string listFileName(platform::FileSystem& files, const std::optional<std::string>& listOption,
                         std::FILE* notices);

// Throws CommandFailure when the list does not exist: only import creates lists.
void requireExistingList(platform::FileSystem& files, const std::string& listFile);

// Writes all of the bytes to the stream; throws CommandFailure when it cannot, and
// OutputClosed when the reader has gone (`markat list | head`).
void writeAll(std::FILE* stream, std::string_view bytes);

// The reader of standard output went away: the command ends quietly, whatever is left.
struct OutputClosed {};

// Runs work; running out of memory in it fails the command with "not enough memory to "
// and what (e.g. "read cap.prn"), rather than the library's words.
template <class F>
auto withMemoryFor(const std::string& what, F&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    throw CommandFailure("not enough memory to " + what);
  }
}

}  // namespace markat::app

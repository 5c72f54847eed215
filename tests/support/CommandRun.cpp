/*
 * Runs a command inside the test process and returns its status and everything it wrote. run()
 * lends the context two memory streams for the length of the command, reads them back, and points
 * the context at stdout and stderr again before those streams are closed.
 */
#include "support/CommandRun.h"

#include <cstdio>
#include <cstdlib>

#include "program/commands/Commands.h"

namespace markat::test {
namespace {

// A memory stream that is read back once the command is done.
class CapturedStream {
 public:
  CapturedStream() : stream_(::open_memstream(&buffer_, &size_)) {}
  ~CapturedStream() {
    if (stream_) std::fclose(stream_);
    // Freed only after fclose(), which may still write to the buffer.
    std::free(buffer_);
  }
  std::FILE* stream() { return stream_; }
  std::string text() {
    // open_memstream brings the buffer and size up to date only on a flush or close.
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

}  // namespace

CommandResult CapturedCommand::run(const std::vector<std::string>& words) {
  CapturedStream out, err;
  context.out = out.stream();
  context.err = err.stream();
  CommandResult result;
  result.status = app::runCommand(words, context).value_or(-1);
  result.out = out.text();
  result.err = err.text();
  context.out = stdout;
  context.err = stderr;
  return result;
}

CommandResult runMarkatCommand(const std::string& directory, const std::vector<std::string>& words) {
  return CapturedCommand(directory).run(words);
}

}  // namespace markat::test

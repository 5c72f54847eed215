#pragma once
// A program on an 80x25 pseudo-terminal, for the benchmark: started in a directory, its
// output read until a text arrives or it falls quiet, keys typed, its end awaited.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace markat::bench {

using Clock = std::chrono::steady_clock;

// A program to start, with the empty files made first (relative to its directory).
struct Program {
  std::string path;
  std::vector<std::string> setUpFiles;
  std::vector<std::string> arguments;
};

[[noreturn]] void fail(const std::string& what);
double milliseconds(Clock::duration d);
double median(std::vector<double> values);

class TerminalRun {
 public:
  // Starts the program in a fresh directory (removed afterwards), or in the given one,
  // which is kept; the directory is also its HOME.
  explicit TerminalRun(const Program& program, const std::string& directory = {});
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& directory() const { return dir_; }

  // Reads output until the text has arrived; the time from the start. bytesRead, if
  // given, counts what arrived.
  Clock::duration readUntil(std::string_view text, std::size_t* bytesRead = nullptr);
  // Reads output until the terminal has been quiet for a while; the bytes read.
  std::size_t readUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(150));
  void type(std::string_view keys);

  struct Ending {
    rusage usage{};
    Clock::duration quitToExit{};
  };
  // Presses the quit key and waits for the end: the child's resource usage and the time
  // from the key to its exit. The program must end with status 0.
  Ending exit(char quitKey);

  // The write system calls the child has made so far, to any file.
  long writesSoFar() const;

 private:
  std::string read(std::chrono::milliseconds timeout);

  std::string dir_;
  bool keepDir_ = false;
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  Clock::time_point started_;
};

}  // namespace markat::bench

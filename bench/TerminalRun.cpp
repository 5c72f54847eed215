/*
 * Runs a program as the child of a pseudo-terminal and times it from outside, by what it prints
 * and when it ends. Construction prepares the directory, starts the clock and forks; after that
 * the master end carries both the typed keys and the screen output. Waiting for a text, for
 * silence or for the exit all consume output through the same private read, so bytes taken by one
 * call are gone for the next. A child that was not awaited to its end is killed and reaped on
 * destruction.
 */
#include "TerminalRun.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace markat::bench {

using namespace std::chrono_literals;

void fail(const std::string& what) {
  std::fprintf(stderr, "markat_bench: %s (%s)\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Needs at least one value. An even count gives the upper of the two middle values: 20 values
// yield index 10, the 11th smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TerminalRun::TerminalRun(const Program& program, const std::string& directory) {
  char pattern[] = "/tmp/markat-bench-XXXXXX";
  if (!directory.empty()) {
    dir_ = directory;
    keepDir_ = true;
  } else if (!::mkdtemp(pattern)) {
    fail("mkdtemp failed");
  } else {
    dir_ = pattern;
  }
  for (const std::string& file : program.setUpFiles) {
    std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + file).parent_path());
    std::ofstream(dir_ + "/" + file);
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Taken before the fork, so start-up times include the fork and the exec.
  started_ = Clock::now();
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) fail("forkpty failed");
  if (pid_ == 0) {
    // The child leaves by _exit, so the parent's exit handlers and buffered output do not run a
    // second time in it.
    if (::chdir(dir_.c_str()) != 0) ::_exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("HOME", dir_.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.path.c_str())};
    for (const std::string& argument : program.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.path.c_str(), argv.data());
    ::_exit(127);
  }
}

TerminalRun::~TerminalRun() {
  // A reaped pid may already belong to another process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(master_);
  if (!keepDir_) std::filesystem::remove_all(dir_);
}

Clock::duration TerminalRun::readUntil(std::string_view text, std::size_t* bytesRead) {
  std::string seen;
  std::size_t bytes = 0;
  while (seen.find(text) == std::string::npos) {
    // The 10 seconds limit each silence, not the whole wait.
    std::string chunk = read(10s);
    if (chunk.empty()) fail("the program did not show \"" + std::string(text) + "\"");
    bytes += chunk.size();
    // Only what could still hold the start of the text is kept.
    seen = seen.substr(seen.size() > text.size() ? seen.size() - text.size() : 0) + chunk;
  }
  if (bytesRead) *bytesRead = bytes;
  // Counts from the launch even on a later call, not from the call itself.
  return Clock::now() - started_;
}

std::size_t TerminalRun::readUntilQuiet(std::chrono::milliseconds quiet) {
  std::size_t bytes = 0;
  for (std::string chunk; !(chunk = read(quiet)).empty();) bytes += chunk.size();
  return bytes;
}

void TerminalRun::type(std::string_view keys) {
  if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) fail("writing keys failed");
}

TerminalRun::Ending TerminalRun::exit(char quitKey) {
  Ending ending;
  const Clock::time_point pressed = Clock::now();
  type(std::string_view(&quitKey, 1));
  int status = 0;
  // The pty is drained meanwhile so that the last screen never blocks the child.
  for (;;) {
    pid_t done = ::wait4(pid_, &status, WNOHANG, &ending.usage);
    if (done == pid_) break;
    if (done < 0) fail("wait4 failed");
    // Waits up to 1 ms for output, which also paces the polling of wait4.
    read(1ms);
  }
  ending.quitToExit = Clock::now() - pressed;
  reaped_ = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the program did not exit with status 0");
  return ending;
}

// The file holds "name: value" pairs, read two tokens at a time. The result is -1 when it cannot
// be read or has no syscw entry.
long TerminalRun::writesSoFar() const {
  std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
  for (std::string name; io >> name;) {
    long value = 0;
    io >> value;
    if (name == "syscw:") return value;
  }
  return -1;
}

std::string TerminalRun::read(std::chrono::milliseconds timeout) {
  pollfd fd{master_, POLLIN, 0};
  // Empty stands for a timeout, an error and a closed terminal alike; callers cannot tell them
  // apart.
  if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return {};
  char buffer[65536];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string{};
}

}  // namespace markat::bench

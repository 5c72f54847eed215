#include "list_rows.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace markat::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kMainScreenComplete = "T MARGIN= 2.2\"";
constexpr int kRecordSize = 150;
// The last record's name: no letter twice in a row, so that no terminal shortcut for
// repeated characters can split it in the output.
constexpr const char* kLastName = "LAST ONE";

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "markat_bench: %s (%s)\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string field(const std::string& text) {
  std::string line = text.substr(0, 30);
  line.resize(30, ' ');
  return line;
}

// count records "PERSON n", the last one named kLastName; every step-th one deleted.
std::string listOf(int count, int deleteEvery) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(count) * kRecordSize);
  for (int n = 1; n <= count; ++n) {
    const bool deleted = deleteEvery > 0 && n % deleteEvery == 0 && n != count;
    const std::string name = deleted ? "" : n == count ? kLastName : "PERSON " + std::to_string(n);
    bytes += field(name) + field(std::to_string(n) + " MAIN STREET") + field("SPRINGFIELD IL 62701") + field("") +
             field("");
  }
  return bytes;
}

class Directory {
 public:
  Directory() {
    char pattern[] = "/tmp/markat-bench-lists-XXXXXX";
    if (!::mkdtemp(pattern)) fail("mkdtemp failed");
    path_ = pattern;
  }
  ~Directory() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::string path_;
};

// markat on an 80x25 pseudo-terminal in a directory, already at its main screen.
class Session {
 public:
  Session(const std::string& markat, const Directory& dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) fail("forkpty failed");
    if (pid_ == 0) {
      if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::execl(markat.c_str(), markat.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    readUntil(kMainScreenComplete);
    readUntilQuiet();
  }
  ~Session() {
    if (!reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
  }

  void type(std::string_view keys) {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) fail("writing keys failed");
  }

  void readUntil(std::string_view text) {
    std::string seen;
    while (seen.find(text) == std::string::npos) {
      std::string chunk = read(10s);
      if (chunk.empty()) fail("markat did not show \"" + std::string(text) + "\"");
      // Keep only what could still hold the start of the text.
      seen = seen.substr(seen.size() > text.size() ? seen.size() - text.size() : 0) + chunk;
    }
  }

  void readUntilQuiet() {
    while (!read(100ms).empty()) {
    }
  }

  // Waits for the exit; the output the exit sends fits in the terminal's buffer.
  void waitForExit() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) < 0) fail("waitpid failed");
    reaped_ = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("markat did not exit with status 0");
  }

 private:
  std::string read(std::chrono::milliseconds timeout) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return {};
    char buffer[65536];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string{};
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
};

// Runs a program to its end with its output thrown away; false if it failed.
bool runQuietly(const std::string& directory, std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

double timed(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return milliseconds(Clock::now() - start);
}

// X at the main menu to the exit, on a fresh copy of the list each run.
double exitMs(const std::string& markat, const std::string& list, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Directory dir;
    dir.write("ADDRESS.LST", list);
    Session session(markat, dir);
    times.push_back(timed([&] {
      session.type("x");
      session.waitForExit();
    }));
  }
  return median(times);
}

// The same durability by hand: a copy, synced, renamed over a second name.
double copySyncMoveMs(const std::string& list, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Directory dir;
    dir.write("ADDRESS.LST", list);
    dir.write("SECOND.LST", "");
    times.push_back(timed([&] {
      if (!runQuietly(dir.path(), {"cp", "ADDRESS.LST", "COPY.LST"}) ||
          !runQuietly(dir.path(), {"sync", "COPY.LST"}) || !runQuietly(dir.path(), {"mv", "COPY.LST", "SECOND.LST"}))
        fail("cp, sync or mv failed");
    }));
  }
  return median(times);
}

void compactionRow(const std::string& markat, int records, int deleted, int runs) {
  const std::string list = listOf(records, records / deleted);
  const double markatMs = exitMs(markat, list, runs);
  const double yardstickMs = copySyncMoveMs(list, runs);
  const double cleanMs = exitMs(markat, listOf(records, 0), runs);
  std::printf("X on a %d-record list, %d deleted: %.2f ms | cp + sync + mv %.2f ms | ratio %.2f (goal <= 1.3); "
              "X with none deleted %.2f ms (%d runs)\n",
              records, deleted, markatMs, yardstickMs, markatMs / yardstickMs, cleanMs, runs);
}

void searchRow(const std::string& markat, int records, int runs) {
  const std::string list = listOf(records, 0);
  std::vector<double> markatTimes, grepTimes;
  for (int i = 0; i < runs; ++i) {
    Directory dir;
    dir.write("ADDRESS.LST", list);
    Session session(markat, dir);
    session.type("p");
    session.readUntil("all records, one at a time.");
    session.readUntilQuiet();
    session.type("last one");
    session.readUntilQuiet();
    markatTimes.push_back(timed([&] {
      session.type("\r");
      session.readUntil(kLastName);
    }));
    session.type("x");
    session.readUntilQuiet();
    session.type("x");
    session.waitForExit();
    grepTimes.push_back(timed([&] {
      if (!runQuietly(dir.path(), {"grep", "-c", "-i", "last one", "ADDRESS.LST"})) fail("grep failed");
    }));
  }
  const double markatMs = median(markatTimes), grepMs = median(grepTimes);
  std::printf("search, Enter to the last record shown, %d records: %.2f ms | grep -ci %.2f ms | ratio %.2f "
              "(goal <= 2) (%d runs)\n",
              records, markatMs, grepMs, markatMs / grepMs, runs);
}

}  // namespace

void printListRows(const std::string& markat) {
  compactionRow(markat, 20000, 5, 11);
  compactionRow(markat, 200000, 50, 5);
  searchRow(markat, 20000, 11);
}

}  // namespace markat::bench

/*
 * Measures how long markat takes to leave with a long list and to find that list's last record,
 * and prints each time as a table row. Lists are built in memory, written to a temporary
 * directory, and markat is driven there through a pseudo-terminal session. The yardsticks are
 * ordinary command-line tools run on the same bytes. Set-up, screen draining and clean-up stay
 * outside the timed parts, and the rows show medians.
 */
#include "list_rows.h"

#include "BenchTable.h"
#include "TerminalRun.h"

#include <fcntl.h>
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

using namespace std::chrono_literals;

constexpr std::string_view kMainScreenComplete = "T MARGIN= 2.2\"";
// Five fields of 30 bytes; 200,000 records therefore take 30,000,000 bytes.
constexpr int kRecordSize = 150;
// The last record's name: no letter twice in a row, so that no terminal shortcut for
// repeated characters can split it in the output.
constexpr const char* kLastName = "LAST ONE";

// Cuts text longer than 30 bytes and pads shorter text with spaces: "PERSON 12" gains 21 of them.
// Every record thus has the same length.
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
    // A step of 0 turns deletion off and is tested first, so the remainder is never taken by zero.
    // The last record is kept whatever the step.
    const bool deleted = deleteEvery > 0 && n % deleteEvery == 0 && n != count;
    // A deleted record keeps its address lines; only its name field is blank.
    const std::string name = deleted ? "" : n == count ? kLastName : "PERSON " + std::to_string(n);
    bytes += field(name) + field(std::to_string(n) + " MAIN STREET") + field("SPRINGFIELD IL 62701") + field("") +
             field("");
  }
  return bytes;
}

// Owns a temporary directory and removes it with its contents on destruction. It must be declared
// before the session that runs in it, so that the session is destroyed, and its child ended,
// first.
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

// markat on the pseudo-terminal in the directory, at its main screen.
struct Session : TerminalRun {
  // Handing over an existing directory makes TerminalRun keep it, which leaves the removal to
  // Directory.
  Session(const std::string& markat, const Directory& dir) : TerminalRun(Program{markat, {}, {}}, dir.path()) {
    readUntil(kMainScreenComplete);
    // Drains what follows the awaited text, so that later reads see only the answer to their own
    // keys.
    readUntilQuiet(100ms);
  }
};

// Runs a program to its end with its output thrown away; false if it failed.
bool runQuietly(const std::string& directory, std::vector<std::string> argv) {
  // The pointers lead into argv, which was passed by value and so stays writable and alive until
  // the program has ended.
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is dropped; error messages still reach the benchmark's own terminal.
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

// For work that spawns programs, the result includes starting them and waiting for them.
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
    times.push_back(milliseconds(session.exit('x').quitToExit));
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
    // Three process starts are part of this time. The || chain keeps the order copy, sync, rename
    // and stops at the first step reported as failed.
    times.push_back(timed([&] {
      if (!runQuietly(dir.path(), {"cp", "ADDRESS.LST", "COPY.LST"}) ||
          !runQuietly(dir.path(), {"sync", "COPY.LST"}) || !runQuietly(dir.path(), {"mv", "COPY.LST", "SECOND.LST"}))
        fail("cp, sync or mv failed");
    }));
  }
  return median(times);
}

void compactionRow(const std::string& markat, int records, int deleted, int runs) {
  const std::string listBytes = listOf(records, records / deleted);
  const double markatMs = exitMs(markat, listBytes, runs);
  const double yardstickMs = copySyncMoveMs(listBytes, runs);
  // The same number of records with none deleted, to show what leaving costs when there is nothing
  // to compact.
  const double cleanMs = exitMs(markat, listOf(records, 0), runs);
  const std::string list = std::to_string(records) + "-record list";
  printRow("X on a " + list + ", " + std::to_string(deleted) + " deleted", format("%.2f ms", markatMs),
           "cp + sync + mv " + format("%.2f ms", yardstickMs), markatMs / yardstickMs);
  printRow("X on a " + list + ", none deleted", format("%.2f ms", cleanMs), "(nothing to rewrite)");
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
    session.readUntilQuiet(100ms);
    session.type("last one");
    // The echo of the typed words must be consumed before the timing. If it showed them in
    // capitals, readUntil would take it for the record found.
    session.readUntilQuiet(100ms);
    // Only the Enter key and the wait for the record's name are timed; opening the search and
    // typing the words are not.
    markatTimes.push_back(timed([&] {
      session.type("\r");
      session.readUntil(kLastName);
    }));
    // This x and its output are dealt with first; the second x is the one whose exit is awaited,
    // and it must end with status 0.
    session.type("x");
    session.readUntilQuiet(100ms);
    session.exit('x');
    // grep runs once markat has ended, so the two do not compete. Counting with -c makes it read
    // the file to its end even after a match.
    grepTimes.push_back(timed([&] {
      if (!runQuietly(dir.path(), {"grep", "-c", "-i", "last one", "ADDRESS.LST"})) fail("grep failed");
    }));
  }
  const double markatMs = median(markatTimes), grepMs = median(grepTimes);
  printRow("search, Enter to the last record, " + std::to_string(records) + " records", format("%.2f ms", markatMs),
           "grep -ci " + format("%.2f ms", grepMs), markatMs / grepMs);
}

}  // namespace

void printListRows(const std::string& markat) {
  // Odd run counts give a true middle value: index 5 of 11 and index 2 of 5. A compaction row
  // starts markat twice per run, once for each of its two lists.
  compactionRow(markat, 20000, 5, 11);
  compactionRow(markat, 200000, 50, 5);
  searchRow(markat, 20000, 11);
}

}  // namespace markat::bench

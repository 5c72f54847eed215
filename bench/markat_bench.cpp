// Measures markat in a pseudo-terminal beside abook started the same way: start-up to the
// full first screen, quit key to exit, peak memory; then the first screen's bytes and
// writes, the bytes of a redraw that changes nothing and the CPU per main-menu key.
//   markat_bench [path/to/markat] [--keys N] [--runs N]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <fstream>
#include <vector>

#include "BenchTable.h"
#include "list_rows.h"

namespace {

using markat::bench::format;
using markat::bench::printRow;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The last text of the status line: the main screen is complete once it has arrived.
constexpr std::string_view kScreenComplete = "T MARGIN= 2.2\"";
// A key the main menu does not know: it only makes the main screen be drawn again.
constexpr char kIgnoredKey = 'z';
constexpr const char* kAbook = "/usr/bin/abook";
// abook's first screen ends with its column titles.
constexpr std::string_view kAbookScreenComplete = "Home Phone";

// A program to start in the pseudo-terminal, in a fresh directory that is also its HOME.
struct Program {
  std::string path;
  std::vector<std::string> setUpFiles;  // empty files made first, relative to the directory
};

Program markatProgram(const std::string& path) { return {path, {}}; }
// abook reads ~/.abook/addressbook; an empty one is its empty list.
Program abookProgram() { return {kAbook, {".abook/addressbook"}}; }

struct Options {
  std::string markat = MARKAT_BINARY;
  int keys = 2000;
  int runs = 20;
};

class Run {
 public:
  // Starts the program on an 80x25 pseudo-terminal in a fresh directory, or in the given
  // one (used before, so that its files are there already), which is then kept.
  explicit Run(const Program& program, const std::string& usedDir = {}) {
    char pattern[] = "/tmp/markat-bench-XXXXXX";
    if (!usedDir.empty()) dir_ = usedDir, keepDir_ = true;
    else if (!::mkdtemp(pattern)) fail("mkdtemp");
    else dir_ = pattern;
    for (const std::string& file : program.setUpFiles) {
      std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + file).parent_path());
      std::ofstream(dir_ + "/" + file);
    }
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = Clock::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) fail("forkpty");
    if (pid_ == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::setenv("HOME", dir_.c_str(), 1);
      ::execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  pid_t pid() const { return pid_; }

  ~Run() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    if (!keepDir_) std::filesystem::remove_all(dir_);
  }

  // Reads output until the text has arrived; the time from the start.
  // bytesRead, if given, counts what arrived.
  Clock::duration readUntil(std::string_view text, std::size_t* bytesRead = nullptr) {
    std::string seen;
    while (seen.find(text) == std::string::npos) {
      std::string chunk = read(5000ms);
      if (chunk.empty()) fail("the program did not show its first screen");
      seen += chunk;
    }
    if (bytesRead) *bytesRead = seen.size();
    return Clock::now() - started_;
  }

  // Reads output until the terminal has been quiet for a while; the bytes read.
  std::size_t readUntilQuiet(std::chrono::milliseconds quiet = 150ms) {
    std::size_t bytes = 0;
    for (std::string chunk; !(chunk = read(quiet)).empty();) bytes += chunk.size();
    return bytes;
  }

  void type(char key) {
    if (::write(master_, &key, 1) != 1) fail("write to the terminal");
  }

  struct Ending {
    rusage usage{};
    Clock::duration quitToExit{};
  };
  // Presses the quit key and waits for the end: the child's resource usage and the time
  // from the key to its exit.
  Ending exit(char quitKey) {
    Ending ending;
    const Clock::time_point pressed = Clock::now();
    type(quitKey);
    int status = 0;
    // The pty is drained meanwhile so that the last screen never blocks the child.
    for (;;) {
      pid_t done = ::wait4(pid_, &status, WNOHANG, &ending.usage);
      if (done == pid_) break;
      if (done < 0) fail("wait4");
      read(1ms);
    }
    ending.quitToExit = Clock::now() - pressed;
    reaped_ = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the program did not exit with status 0");
    return ending;
  }

  // The write system calls the child has made so far, to any file.
  long writesSoFar() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    for (std::string name; io >> name;) {
      long value = 0;
      io >> value;
      if (name == "syscw:") return value;
    }
    return -1;
  }

 private:
  std::string read(std::chrono::milliseconds timeout) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return {};
    char buffer[65536];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string{};
  }

  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "markat_bench: %s failed (%s)\n", what, std::strerror(errno));
    std::exit(1);
  }

  std::string dir_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  bool keepDir_ = false;
  Clock::time_point started_;
};

double cpuSeconds(const rusage& usage) {
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--keys" && i + 1 < argc) options.keys = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--runs" && i + 1 < argc) options.runs = std::max(1, std::atoi(argv[++i]));
    else options.markat = arg;
  }
  return options;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Start-up to the full first screen, quit key to exit and peak memory, over several runs.
struct StartAndExit {
  double startupMs = 0, quitMs = 0, idleCpuSeconds = 0;
  long peakKb = 0;
};

// In a fresh directory each run (the program makes its files), or in one directory used
// by a first run that is not counted (the files are there, as for a user's own list).
StartAndExit measureStartAndExit(const Program& program, std::string_view screenComplete, char quitKey, int runs,
                                 bool usedDirectory) {
  std::vector<double> startup, quit, cpu;
  StartAndExit result;
  std::string dir;
  if (usedDirectory) {
    char pattern[] = "/tmp/markat-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return result;
    dir = pattern;
  }
  for (int i = 0; i < runs + (usedDirectory ? 1 : 0); ++i) {
    Run run(program, dir);
    startup.push_back(milliseconds(run.readUntil(screenComplete)));
    run.readUntilQuiet(50ms);
    Run::Ending ending = run.exit(quitKey);
    if (usedDirectory && i == 0) continue;
    quit.push_back(milliseconds(ending.quitToExit));
    cpu.push_back(cpuSeconds(ending.usage));
    result.peakKb = std::max(result.peakKb, ending.usage.ru_maxrss);
  }
  if (!dir.empty()) std::filesystem::remove_all(dir);
  result.startupMs = median(startup);
  result.quitMs = median(quit);
  result.idleCpuSeconds = median(cpu);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parseOptions(argc, argv);
  const bool haveAbook = ::access(kAbook, X_OK) == 0;
  if (!haveAbook) std::printf("abook is not installed (scripts/install-deps installs it): its rows are skipped\n");

  const StartAndExit markat = measureStartAndExit(markatProgram(options.markat), kScreenComplete, 'x', options.runs, true);
  const StartAndExit markatFirst =
      measureStartAndExit(markatProgram(options.markat), kScreenComplete, 'x', options.runs, false);
  StartAndExit abook, abookFirst;
  if (haveAbook) {
    abook = measureStartAndExit(abookProgram(), kAbookScreenComplete, 'q', options.runs, true);
    abookFirst = measureStartAndExit(abookProgram(), kAbookScreenComplete, 'q', options.runs, false);
  }

  // The first screen's bytes and writes, then keys on the main menu one at a time.
  Run run(markatProgram(options.markat));
  std::size_t firstScreenBytes = 0;
  run.readUntil(kScreenComplete, &firstScreenBytes);
  firstScreenBytes += run.readUntilQuiet();
  // Start-up writes no file, so every write so far went to the terminal.
  const long firstScreenWrites = run.writesSoFar();
  run.type(kIgnoredKey);  // the first redraw replaces the welcome logo
  std::size_t changedBytes = run.readUntilQuiet();
  std::size_t unchangedBytes = 0;
  constexpr int kRedrawSamples = 5;
  for (int i = 0; i < kRedrawSamples; ++i) {
    run.type(kIgnoredKey);
    unchangedBytes = std::max(unchangedBytes, run.readUntilQuiet());
  }
  for (int i = 0; i < options.keys; ++i) {
    run.type(kIgnoredKey);
    std::this_thread::sleep_for(200us);
  }
  run.readUntilQuiet();
  Run::Ending ending = run.exit('x');
  int keysPressed = options.keys + kRedrawSamples + 1;
  double perKeyMs = (cpuSeconds(ending.usage) - markat.idleCpuSeconds) * 1000.0 / keysPressed;

  std::printf("medians of %d runs each, 80x25 pseudo-terminal, empty list\n", options.runs);
  markat::bench::printHeader();
  auto besideAbook = [&](const std::string& work, double ours, double theirs, const char* pattern) {
    if (haveAbook) printRow(work, format(pattern, ours), "abook " + format(pattern, theirs), ours / theirs);
    else printRow(work, format(pattern, ours), "(abook skipped)");
  };
  // A directory used before is the user's case; a first run also makes the files.
  besideAbook("start-up to a full first screen, used dir", markat.startupMs, abook.startupMs, "%.2f ms");
  besideAbook("quit key to exit, used dir", markat.quitMs, abook.quitMs, "%.2f ms");
  besideAbook("start-up, first run in a new dir", markatFirst.startupMs, abookFirst.startupMs, "%.2f ms");
  besideAbook("quit key to exit, first run (writes MARKAT.CFG)", markatFirst.quitMs, abookFirst.quitMs, "%.2f ms");
  besideAbook("peak memory (max RSS)", static_cast<double>(std::max(markat.peakKb, markatFirst.peakKb)) / 1024.0,
              static_cast<double>(std::max(abook.peakKb, abookFirst.peakKb)) / 1024.0, "%.2f MiB");
  printRow("first screen sent to the terminal",
           std::to_string(firstScreenBytes) + " B in " + std::to_string(firstScreenWrites) + " writes",
           "one write is the floor", static_cast<double>(firstScreenWrites));
  printRow("redraw that changes nothing", std::to_string(unchangedBytes) + " B",
           "0 B (first redraw " + std::to_string(changedBytes) + " B)");
  printRow("CPU per main-menu key", format("%.4f ms", perKeyMs), "under 1 ms");
  markat::bench::printListRows(options.markat);
  return 0;
}

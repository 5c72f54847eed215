// Measures markat in a pseudo-terminal: start-up to the full main screen, CPU per main-menu
// key, the bytes a redraw that changes nothing sends, and peak memory.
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
#include <vector>

#include "list_rows.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The last text of the status line: the main screen is complete once it has arrived.
constexpr std::string_view kScreenComplete = "T MARGIN= 2.2\"";
// A key the main menu does not know: it only makes the main screen be drawn again.
constexpr char kIgnoredKey = 'z';

struct Options {
  std::string markat = MARKAT_BINARY;
  int keys = 2000;
  int runs = 20;
};

class Run {
 public:
  // Starts markat in a fresh directory on an 80x25 pseudo-terminal.
  explicit Run(const std::string& markat) {
    char pattern[] = "/tmp/markat-bench-XXXXXX";
    if (!::mkdtemp(pattern)) fail("mkdtemp");
    dir_ = pattern;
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
      ::execl(markat.c_str(), markat.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  ~Run() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    std::filesystem::remove_all(dir_);
  }

  // Reads output until the text has arrived; the time from the start.
  Clock::duration readUntil(std::string_view text) {
    std::string seen;
    while (seen.find(text) == std::string::npos) {
      std::string chunk = read(5000ms);
      if (chunk.empty()) fail("markat did not show its main screen");
      seen += chunk;
    }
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

  // Presses X and waits for the end; the child's resource usage.
  rusage exit() {
    type('x');
    readUntilQuiet(50ms);
    rusage usage{};
    int status = 0;
    if (::wait4(pid_, &status, 0, &usage) < 0) fail("wait4");
    reaped_ = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("markat did not exit with status 0");
    return usage;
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

}  // namespace

int main(int argc, char** argv) {
  Options options = parseOptions(argc, argv);

  // Start-up, and the CPU of a run that only starts and exits.
  std::vector<double> startupMs;
  std::vector<double> idleCpu;
  long peakKb = 0;
  for (int i = 0; i < options.runs; ++i) {
    Run run(options.markat);
    startupMs.push_back(milliseconds(run.readUntil(kScreenComplete)));
    run.readUntilQuiet(50ms);
    rusage usage = run.exit();
    idleCpu.push_back(cpuSeconds(usage));
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  std::sort(startupMs.begin(), startupMs.end());
  std::sort(idleCpu.begin(), idleCpu.end());

  // Keys on the main menu, one at a time, each read separately.
  Run run(options.markat);
  run.readUntil(kScreenComplete);
  run.readUntilQuiet();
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
  rusage usage = run.exit();
  int keysPressed = options.keys + kRedrawSamples + 1;
  double perKeyMs = (cpuSeconds(usage) - idleCpu[idleCpu.size() / 2]) * 1000.0 / keysPressed;
  peakKb = std::max(peakKb, usage.ru_maxrss);

  std::printf("start-up to the full main screen: %.2f ms median (%.2f min, %.2f max, %d runs; target < 20 ms)\n",
              startupMs[startupMs.size() / 2], startupMs.front(), startupMs.back(), options.runs);
  std::printf("CPU per main-menu key (read, redraw, render): %.4f ms (%d keys; target < 1 ms)\n", perKeyMs,
              keysPressed);
  std::printf("bytes sent for a redraw that changes nothing: %zu (largest of %d; %zu for the first redraw, "
              "which replaces the logo)\n",
              unchangedBytes, kRedrawSamples, changedBytes);
  std::printf("peak memory (max RSS): %.2f MB (target < 8 MB)\n", static_cast<double>(peakKb) / 1024.0);
  markat::bench::printListRows(options.markat);
  return 0;
}

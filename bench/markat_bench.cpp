// Measures markat in a pseudo-terminal beside abook started the same way: start-up to the
// full first screen, quit key to exit, peak memory; then the first screen's bytes and
// writes, the bytes of a redraw that changes nothing and the CPU per main-menu key.
//   markat_bench [path/to/markat] [--keys N] [--runs N]
#include <fcntl.h>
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
#include "TerminalRun.h"
#include "list_rows.h"

namespace {

using namespace markat::bench;
using namespace std::chrono_literals;

// The last text of the status line: the main screen is complete once it has arrived.
constexpr std::string_view kScreenComplete = "T MARGIN= 2.2\"";
// A key the main menu does not know: it only makes the main screen be drawn again.
constexpr char kIgnoredKey = 'z';
constexpr const char* kAbook = "/usr/bin/abook";
// abook's first screen ends with its column titles.
constexpr std::string_view kAbookScreenComplete = "Home Phone";

Program markatProgram(const std::string& path) { return {path, {}, {}}; }
// abook reads ~/.abook/addressbook; an empty one is its empty list.
Program abookProgram() { return {kAbook, {".abook/addressbook"}, {}}; }

struct Options {
  std::string markat = MARKAT_BINARY;
  int keys = 2000;
  int runs = 20;
};

double cpuSeconds(const rusage& usage) {
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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

// Start-up to the full first screen, quit key to exit and peak memory, over several runs.
struct StartAndExit {
  double startupMs = 0, quitMs = 0, idleCpuSeconds = 0;
  long peakKb = 0;
};

constexpr int kPeakRuns = 5;
constexpr const char* kPeakFile = "peak-rss.kb";

// The program started through the small launcher that reports its peak memory.
Program throughPeakLauncher(const Program& program) {
  Program launched{MARKAT_PEAK_RSS, program.setUpFiles, {kPeakFile, program.path}};
  launched.arguments.insert(launched.arguments.end(), program.arguments.begin(), program.arguments.end());
  return launched;
}

long reportedPeakKb(const TerminalRun& run) {
  long kb = 0;
  std::ifstream(run.directory() + "/" + kPeakFile) >> kb;
  if (kb <= 0) fail("the launcher reported no peak memory");
  return kb;
}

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
    TerminalRun run(program, dir);
    startup.push_back(milliseconds(run.readUntil(screenComplete)));
    run.readUntilQuiet(50ms);
    TerminalRun::Ending ending = run.exit(quitKey);
    if (usedDirectory && i == 0) continue;
    quit.push_back(milliseconds(ending.quitToExit));
    cpu.push_back(cpuSeconds(ending.usage));
  }
  // Apart from the timed runs, which the launcher's extra fork would slow.
  for (int i = 0; i < kPeakRuns; ++i) {
    TerminalRun run(throughPeakLauncher(program), dir);
    run.readUntil(screenComplete);
    run.readUntilQuiet(50ms);
    run.exit(quitKey);
    result.peakKb = std::max(result.peakKb, reportedPeakKb(run));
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
  TerminalRun run(markatProgram(options.markat));
  std::size_t firstScreenBytes = 0;
  run.readUntil(kScreenComplete, &firstScreenBytes);
  firstScreenBytes += run.readUntilQuiet();
  // Start-up writes no file, so every write so far went to the terminal.
  const long firstScreenWrites = run.writesSoFar();
  run.type(std::string_view(&kIgnoredKey, 1));  // the first redraw replaces the welcome logo
  std::size_t changedBytes = run.readUntilQuiet();
  std::size_t unchangedBytes = 0;
  constexpr int kRedrawSamples = 5;
  for (int i = 0; i < kRedrawSamples; ++i) {
    run.type(std::string_view(&kIgnoredKey, 1));
    unchangedBytes = std::max(unchangedBytes, run.readUntilQuiet());
  }
  for (int i = 0; i < options.keys; ++i) {
    run.type(std::string_view(&kIgnoredKey, 1));
    std::this_thread::sleep_for(200us);
  }
  run.readUntilQuiet();
  TerminalRun::Ending ending = run.exit('x');
  int keysPressed = options.keys + kRedrawSamples + 1;
  double perKeyMs = (cpuSeconds(ending.usage) - markat.idleCpuSeconds) * 1000.0 / keysPressed;

  std::printf("medians of %d runs each, 80x25 pseudo-terminal, empty list\n", options.runs);
  printHeader();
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
  printListRows(options.markat);
  return 0;
}

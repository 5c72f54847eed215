// markat_print_bench: `markat envelopes` of 250 records to a socket listener that reads,
// and `markat render` of one envelope and of 250 beside gpcl6, each for this build and for
// a yardstick build (MARKAT_BASELINE=path/to/markat), in one run: medians of 7 runs.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "model/lists/AddressRecord.h"
#include "support/PrinterPeers.h"

namespace {

using markat::bench::median;
using markat::bench::timedRun;

// Ends the benchmark with status 1 for a condition that would make the samples meaningless. Being
// [[noreturn]], it lets callers go on without handling a return.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "markat_print_bench: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main() {
  constexpr int kRuns = 7;
  const char* baselineEnv = std::getenv("MARKAT_BASELINE");
  // An unset variable and one set to nothing both end up empty here, which means no yardstick.
  const std::string baseline = baselineEnv ? baselineEnv : "";
  const char* gpcl6Env = std::getenv("MARKAT_GPCL6");
  const std::string gpcl6 = gpcl6Env ? gpcl6Env : MARKAT_GPCL6;
  char pattern[] = "/tmp/markat-print-bench-XXXXXX";
  // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
  // string literal.
  const std::string dir = ::mkdtemp(pattern);
  std::string list;
  for (int i = 1; i <= 250; ++i) {
    // The number in name and street makes each record differ; records are appended back to back
    // with no separator.
    const markat::db::AddressRecord r = markat::db::makeRecord(
        {"NAME " + std::to_string(i), std::to_string(i) + " MAIN STREET", "ANYTOWN NY 12345-6789"});
    list.append(r.bytes.data(), r.bytes.size());
  }
  // The temporary stream closes at the end of the statement, so the list is on disk before a
  // program is started on it.
  std::ofstream(dir + "/ADDRESS.LST", std::ios::binary) << list;
  std::ofstream(dir + "/MARKAT.CFG", std::ios::binary) << "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n";

  // Index 0 is this build and index 1, if present, the yardstick; the sample vectors, output names
  // and report share that index.
  std::vector<std::string> programs = {MARKAT_BINARY};
  if (!baseline.empty()) programs.push_back(baseline);
  std::vector<std::vector<double>> socketMs(programs.size()), oneMs(programs.size()), manyMs(programs.size());
  markat::test::TcpPrinter printer;
  const std::string to = "socket:127.0.0.1:" + std::to_string(printer.port());
  // Capture files of one envelope and of 250, for the renders.
  timedRun(dir, {MARKAT_BINARY, "envelopes", "--record", "1", "--to", "one.prn"});
  // Both captures come from this build, so the renderers compared below read identical input.
  timedRun(dir, {MARKAT_BINARY, "envelopes", "--to", "many.prn"});
  // Running total over runs and programs, since the listener's jobs are counted from its start:
  // with two programs it ends at 14.
  std::size_t jobs = 0;
  for (int run = 0; run < kRuns; ++run) {
    // Side by side, in turn, so that both see the same machine.
    for (std::size_t p = 0; p < programs.size(); ++p) {
      socketMs[p].push_back(timedRun(dir, {programs[p], "envelopes", "--to", to}));
      ++jobs;
      // The wait follows the timed call, so it adds nothing to the sample, and it keeps one job's
      // delivery from overlapping the next measurement.
      if (printer.waitForJobs(jobs).size() != jobs) fail("the listener did not get the job");
      oneMs[p].push_back(timedRun(dir, {programs[p], "render", "--output", "one-" + std::to_string(p) + ".pdf", "one.prn"}));
      manyMs[p].push_back(timedRun(dir, {programs[p], "render", "--output", "many-" + std::to_string(p) + ".pdf", "many.prn"}));
    }
  }
  std::vector<double> gOne, gMany;
  const bool haveGpcl6 = ::access(gpcl6.c_str(), X_OK) == 0;
  // Without gpcl6 the loop body never runs and both vectors stay empty; the report therefore asks
  // for their medians only under the same flag.
  for (int run = 0; haveGpcl6 && run < kRuns; ++run) {
    gOne.push_back(timedRun(dir, {gpcl6, "-q", "-dNOPAUSE", "-dBATCH", "-g2850x1237", "-sDEVICE=pdfwrite", "-r720",
                                  "-sOutputFile=g1.pdf", "one.prn"}));
    gMany.push_back(timedRun(dir, {gpcl6, "-q", "-dNOPAUSE", "-dBATCH", "-g2850x1237", "-sDEVICE=pdfwrite", "-r720",
                                   "-sOutputFile=g250.pdf", "many.prn"}));
  }
  std::printf("medians of %d runs%s\n", kRuns, baseline.empty() ? " (no MARKAT_BASELINE: this build alone)" : "");
  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::printf("%s\n", p == 0 ? "this build" : ("yardstick " + baseline).c_str());
    std::printf("  250 envelopes to a socket listener   %8.1f ms\n", median(socketMs[p]));
    std::printf("  render, one envelope to PDF          %8.1f ms", median(oneMs[p]));
    // Above 1 means slower than gpcl6: 30 ms against 20 ms prints 1.50x.
    if (haveGpcl6) std::printf("  (%.2fx of gpcl6's %.1f ms)", median(oneMs[p]) / median(gOne), median(gOne));
    std::printf("\n  render, 250 envelopes to PDF         %8.1f ms", median(manyMs[p]));
    if (haveGpcl6) std::printf("  (%.2fx of gpcl6's %.1f ms)", median(manyMs[p]) / median(gMany), median(gMany));
    std::printf("\n");
  }
  // socketMs[1] exists only with a yardstick. 22 ms against 20 ms gives 1.10x, just at the goal;
  // missing it does not change the exit status.
  if (programs.size() == 2)
    std::printf("socket envelopes, this build / yardstick: %.2fx (goal within 1.1x)\n",
                median(socketMs[0]) / median(socketMs[1]));
  std::filesystem::remove_all(dir);
  return 0;
}

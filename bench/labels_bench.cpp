// Measures the labels: reading the whole template database and finding one product
// in-process and as `markat labels --templates` beside xmllint reading the same files, and
// 250 labels to a PDF (also with --outline) and to a PCL capture as whole processes, each
// beside `markat envelopes` of the same 250 records to the same kind of destination.
// Medians of several runs.
//   markat_labels_bench [--runs N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTable.h"
#include "ProcessRun.h"
#include "model/labels/TemplateCatalogue.h"
#include "model/labels/TemplateFiles.h"

namespace {

using markat::bench::median;
using markat::bench::timedRun;
using Clock = std::chrono::steady_clock;

// Exits at once with status 1, so callers need no error path and no table is printed from a
// partial set of timings.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "markat_labels_bench: %s\n", what.c_str());
  std::exit(1);
}



std::string ms(double value) { return markat::bench::format("%.1f ms", value); }

// 250 records of five lines, each with a ZIP on its last line.
std::string list250() {
  std::string bytes;
  // Records follow each other with no separator: 5 lines of 30 characters make 150 bytes, so the
  // list is 37,500 bytes. The ZIPs run from 62705 to 62954.
  for (int n = 1; n <= 250; ++n)
    for (std::string line : {"NAME " + std::to_string(n), std::to_string(n) + " MAIN STREET", std::string("APT 4B"),
                             "SPRINGFIELD IL " + std::to_string(62704 + n), std::string()}) {
      // Fixed width is what marks where a line ends. The longest text here has 20 characters, so
      // this only pads; the empty fifth line becomes 30 spaces.
      line.resize(30, ' ');
      bytes += line;
    }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  // A count that is not a number reads as 0 and is raised to 1, because median() needs at least
  // one value. With the default 7 it takes index 3, the fourth smallest.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  // Checked before the directory is made, so stopping here leaves nothing behind.
  if (!std::filesystem::exists(std::string(markat::labels::InstalledTemplateDirectory) + "/paper-sizes.xml"))
    fail(std::string("the label templates are not installed (") + markat::labels::TemplatePackage + ")");

  // The process id keeps two benchmarks running at once out of each other's files.
  const std::string dir = std::filesystem::temp_directory_path() / ("markat_labels_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the bytes are written out before a
  // child process reads the file.
  std::ofstream(dir + "/ADDRESS.LST", std::ios::binary) << list250();
  std::ofstream(dir + "/MARKAT.CFG", std::ios::binary) << "ADDRESS.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n";

  std::vector<double> readMs, listMs, xmllintMs, labelsPdf, outlinedPdf, envelopesPdf, labelsPcl, envelopesPcl;
  std::string xmllint = "xmllint --noout";
  for (const auto& entry : std::filesystem::directory_iterator(markat::labels::InstalledTemplateDirectory))
    xmllint += " " + entry.path().string();
  const bool haveXmllint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
  // Each round takes every measurement once, so a slow spell of the machine falls on both sides of
  // a ratio.
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    markat::labels::TemplateLoading loading = markat::labels::loadTemplates({});
    // The lookup belongs to the timed span, and a miss ends the run, so a load without this
    // product never counts as a time.
    if (!markat::labels::findTemplate(loading.database, "Avery 5160")) fail("no Avery 5160");
    readMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    listMs.push_back(timedRun(dir, {MARKAT_BINARY, "labels", "--templates", "5160"}));
    if (haveXmllint) {
      // This time includes the shell that std::system starts; timedRun starts its program
      // directly.
      const auto lintStart = Clock::now();
      if (std::system(xmllint.c_str()) != 0) fail("xmllint failed");
      xmllintMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - lintStart).count());
    }
    labelsPdf.push_back(timedRun(dir, {MARKAT_BINARY, "labels", "--to", "pdf:labels.pdf"}));
    outlinedPdf.push_back(timedRun(dir, {MARKAT_BINARY, "labels", "--outline", "--to", "pdf:outlined.pdf"}));
    envelopesPdf.push_back(timedRun(dir, {MARKAT_BINARY, "envelopes", "--to", "pdf:envelopes.pdf"}));
    // Each round writes to a new capture, since adding to an existing one would cost more as it
    // grew. Removing a missing file, as in the first round, is no error.
    std::filesystem::remove(dir + "/labels.prn");
    std::filesystem::remove(dir + "/envelopes.prn");
    labelsPcl.push_back(timedRun(dir, {MARKAT_BINARY, "labels", "--to", "labels.prn"}));
    envelopesPcl.push_back(timedRun(dir, {MARKAT_BINARY, "envelopes", "--to", "envelopes.prn"}));
  }
  std::printf("Labels (medians of %d runs; goals: the database under 30 ms, 250 labels to PDF under 100 ms)\n", runs);
  markat::bench::printHeader();
  markat::bench::printRow("template database read, one product found", ms(median(readMs)), "in-process, goal 30 ms");
  // Without xmllint its vector is empty and has no median, so the whole row is left out.
  if (haveXmllint)
    markat::bench::printRow("markat labels --templates 5160 (whole process)", ms(median(listMs)),
                            "xmllint --noout " + ms(median(xmllintMs)), median(listMs) / median(xmllintMs));
  // Above 1 the labels are slower: 60 ms beside 40 ms prints 1.50x.
  markat::bench::printRow("250 labels to pdf: (9 sheets)", ms(median(labelsPdf)),
                          "250 envelopes " + ms(median(envelopesPdf)), median(labelsPdf) / median(envelopesPdf));
  markat::bench::printRow("250 labels --outline to pdf:", ms(median(outlinedPdf)),
                          "250 envelopes " + ms(median(envelopesPdf)), median(outlinedPdf) / median(envelopesPdf));
  markat::bench::printRow("250 labels to a PCL capture", ms(median(labelsPcl)),
                          "250 envelopes " + ms(median(envelopesPcl)), median(labelsPcl) / median(envelopesPcl));
  std::filesystem::remove_all(dir);
  return 0;
}

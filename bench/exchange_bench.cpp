// Measures the commands as whole processes: `markat import --dry-run` of 10,000 vCards
// beside abook's conversion of the same file, the same for 2,500 cards with a 40 KB photo
// each (140 MB) with the peak memory of both, and `markat envelopes` of 250 records to a
// capture file, with POSTNET and with Intelligent Mail barcodes. Medians of several runs.
//   markat_exchange_bench [--runs N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ProcessRun.h"
#include "support/GeneratedContacts.h"
#include "model/lists/AddressRecord.h"

namespace {

using markat::bench::timedRun;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "markat_exchange_bench: %s\n", what.c_str());
  std::exit(1);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) fail("cannot write " + path);
}

// A phone's export: the generated cards, each with a photo of photoBytes base64
// characters folded at 75, as vCard 3.0 writes it.
std::string vCardsWithPhotos(int count, std::size_t photoBytes) {
  std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:";
  static constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < photoBytes; ++i) {
    if (i > 0 && i % 74 == 0) photo += "\r\n ";
    photo += kBase64[(i * 7 + i / 64) % 64];
  }
  photo += "\r\n";
  std::string cards = markat::test::generatedVCards(count);
  std::string out;
  out.reserve(cards.size() + count * photo.size());
  for (std::size_t at = 0, end; (end = cards.find("END:VCARD\r\n", at)) != std::string::npos; at = end + 11) {
    out.append(cards, at, end - at);
    out += photo;
    out += "END:VCARD\r\n";
  }
  return out;
}

// The program's full path, found on PATH as the shell would; empty when it is not there.
std::string onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  for (std::size_t at = 0; at <= rest.size();) {
    std::size_t colon = rest.find(':', at);
    if (colon == std::string::npos) colon = rest.size();
    const std::string candidate = rest.substr(at, colon - at) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = colon + 1;
  }
  return "";
}

// A timed run through the launcher that reports the peak memory; the peak in MiB.
double peakRun(const std::string& directory, std::vector<std::string> argv, double& ms) {
  argv.insert(argv.begin(), {MARKAT_PEAK_RSS, directory + "/peak.kb"});
  ms = timedRun(directory, argv);
  std::ifstream in(directory + "/peak.kb");
  long kb = 0;
  in >> kb;
  if (kb <= 0) fail("the launcher reported no peak memory");
  return static_cast<double>(kb) / 1024.0;
}

std::string recordBytes(std::initializer_list<std::string_view> lines) {
  const markat::db::AddressRecord record = markat::db::makeRecord(lines);
  return std::string(record.bytes.data(), record.bytes.size());
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));

  char pattern[] = "/tmp/markat-exchange-bench-XXXXXX";
  if (!::mkdtemp(pattern)) fail("mkdtemp");
  const std::string dir = pattern;
  writeFile(dir + "/contacts.vcf", markat::test::generatedVCards(10000));
  std::string list;
  for (int i = 1; i <= 250; ++i)
    list += recordBytes({"PERSON " + std::to_string(i), std::to_string(i) + " MAIN ST", "APT 4",
                         "SPRINGFIELD IL 62701-1234"});
  writeFile(dir + "/ADDRESS.LST", list);
  writeFile(dir + "/RETADDR.FIL", recordBytes({"JOHN DOE", "1 MAIN ST", "ANYTOWN NY 12345"}));

  std::vector<double> importMs, abookMs, envelopesMs, imbMs;
  const std::string abook = onPath("abook");
  const bool haveAbook = !abook.empty();
  for (int r = 0; r < runs; ++r) {
    importMs.push_back(timedRun(dir, {MARKAT_BINARY, "import", "--dry-run", "contacts.vcf"}));
    // abook refuses to write over an existing file.
    std::filesystem::remove(dir + "/abook.csv");
    if (haveAbook)
      abookMs.push_back(timedRun(dir, {"abook", "--convert", "--informat", "vcard", "--infile", "contacts.vcf",
                                       "--outformat", "csv", "--outfile", "abook.csv"}));
  }
  // POSTNET and the same envelopes with Intelligent Mail barcodes (serials taken and
  // stored, synced), three times as many runs as above, in turn and each second pair the
  // other way round, so that both see the same load of the machine.
  const auto postnetRun = [&] {
    std::filesystem::remove(dir + "/envelopes.prn");
    envelopesMs.push_back(timedRun(dir, {MARKAT_BINARY, "envelopes", "--to", "envelopes.prn"}));
  };
  const auto imbRun = [&] {
    writeFile(dir + "/MARKAT.IMB", "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=0\n");
    std::filesystem::remove(dir + "/imb.prn");
    imbMs.push_back(timedRun(dir, {MARKAT_BINARY, "envelopes", "--to", "imb.prn"}));
    std::filesystem::remove(dir + "/MARKAT.IMB");
  };
  for (int r = 0; r < 3 * runs; ++r) {
    if (r % 2 == 0) postnetRun(), imbRun();
    else imbRun(), postnetRun();
  }
  const auto captured = std::filesystem::file_size(dir + "/envelopes.prn");
  const auto imbCaptured = std::filesystem::file_size(dir + "/imb.prn");

  // Onto a capture of 24 MB of earlier jobs: a job is taken whole, even under kill -9, by
  // copying the capture beside it with the job after it, syncing the copy and renaming it
  // over the capture; cp of the capture, and cp + sync + mv, are the yardsticks.
  std::string job;
  {
    std::ifstream in(dir + "/envelopes.prn", std::ios::binary);
    job.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string earlier;
  while (earlier.size() < (24u << 20)) earlier += job;
  std::vector<double> ontoMs, cpMs, cpSyncMoveMs;
  for (int r = 0; r < 3 * runs; ++r) {
    writeFile(dir + "/grown.prn", earlier);
    ontoMs.push_back(timedRun(dir, {MARKAT_BINARY, "envelopes", "--to", "grown.prn"}));
    cpMs.push_back(timedRun(dir, {"cp", "grown.prn", "copy.prn"}));
    cpSyncMoveMs.push_back(cpMs.back() + timedRun(dir, {"sync", "copy.prn"}) +
                           timedRun(dir, {"mv", "copy.prn", "grown.prn"}));
  }

  // A 40 KiB photo is 54,616 characters of base64.
  writeFile(dir + "/photos.vcf", vCardsWithPhotos(2500, (40 * 1024 + 2) / 3 * 4));
  const auto photoBytes = std::filesystem::file_size(dir + "/photos.vcf");
  std::vector<double> photoMs, photoAbookMs;
  double photoPeak = 0, photoAbookPeak = 0;
  for (int r = 0; r < runs; ++r) {
    double ms = 0;
    photoPeak = std::max(photoPeak, peakRun(dir, {MARKAT_BINARY, "import", "--dry-run", "photos.vcf"}, ms));
    photoMs.push_back(ms);
    if (!haveAbook) continue;
    std::filesystem::remove(dir + "/abook.csv");
    photoAbookPeak = std::max(photoAbookPeak, peakRun(dir, {abook, "--convert", "--informat", "vcard", "--infile", "photos.vcf",
                                                            "--outformat", "csv", "--outfile", "abook.csv"}, ms));
    photoAbookMs.push_back(ms);
  }

  std::printf("10,000 vCards (%d runs, medians):\n", runs);
  std::printf("  markat import --dry-run   %8.1f ms\n", median(importMs));
  if (haveAbook)
    std::printf("  abook --convert to csv    %8.1f ms\n", median(abookMs));
  else
    std::printf("  abook --convert to csv    skipped: abook is not installed (scripts/install-deps installs it)\n");
  std::printf("2,500 vCards with a 40 KB photo each, %ju bytes (%d runs, medians, largest peak):\n",
              static_cast<std::uintmax_t>(photoBytes), runs);
  std::printf("  markat import --dry-run   %8.1f ms  %8.2f MiB\n", median(photoMs), photoPeak);
  if (haveAbook)
    std::printf("  abook --convert to csv    %8.1f ms  %8.2f MiB  (markat: %.2fx the time, %.2fx the memory)\n",
                median(photoAbookMs), photoAbookPeak, median(photoMs) / median(photoAbookMs), photoPeak / photoAbookPeak);
  std::printf("250 envelopes to a capture file (median of %d):\n", 3 * runs);
  std::printf("  markat envelopes, POSTNET %8.1f ms  (%ju bytes; the yardstick)\n", median(envelopesMs),
              static_cast<std::uintmax_t>(captured));
  std::printf("  markat envelopes, IMb     %8.1f ms  (%ju bytes; %.2fx POSTNET, goal within 1.2x)\n", median(imbMs),
              static_cast<std::uintmax_t>(imbCaptured), median(imbMs) / median(envelopesMs));
  std::printf("250 envelopes onto a capture of %ju bytes (median of %d):\n", static_cast<std::uintmax_t>(earlier.size()),
              3 * runs);
  std::printf("  markat envelopes          %8.1f ms  (%.1f ms more than to a new capture)\n", median(ontoMs),
              median(ontoMs) - median(envelopesMs));
  std::printf("  cp of the grown capture   %8.1f ms\n", median(cpMs));
  std::printf("  cp + sync + mv of it      %8.1f ms  (the same durability by hand)\n", median(cpSyncMoveMs));
  std::filesystem::remove_all(dir);
  return 0;
}

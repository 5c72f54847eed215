// A list file of arbitrary bytes and length: opening reads its whole records, and
// compaction keeps exactly the undeleted whole records, in order; a list that is not
// whole records or holds CR or LF bytes is read-only and left exactly as it is.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/lists/AddressDatabase.h"

namespace {

std::string directory() {
  // Memory-backed, so that the syncs of compaction stay cheap.
  std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string dir = base + "/markat-list-fuzz-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return dir;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace markat;
  const std::string dir = directory();
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(dir + "/FUZZ.LST", std::ios::binary | std::ios::trunc);
    out << input;
  }
  platform::PosixFileSystem files(dir);
  db::AddressDatabase database(files);
  database.openList("FUZZ.LST");
  const std::size_t whole = size / db::RecordSize;
  if (database.recordCount() != static_cast<long long>(whole)) std::abort();
  const bool damaged = size % db::RecordSize != 0 || input.find_first_of("\r\n") != std::string::npos;
  if (database.isReadOnly() != damaged) std::abort();
  std::string expected;
  for (std::size_t n = 1; n <= whole; ++n) {
    db::AddressRecord record = database.readRecord(static_cast<long long>(n));
    if (std::string(record.bytes.data(), db::RecordSize) != input.substr((n - 1) * db::RecordSize, db::RecordSize))
      std::abort();
    if (n <= static_cast<std::size_t>(db::MaxRecords) && !(database.table()[n] == record)) std::abort();
    if (record.bytes[0] != ' ') expected.append(record.bytes.data(), db::RecordSize);
  }
  database.closeList();
  database.compactList("FUZZ.LST");
  if (readAll(dir + "/FUZZ.LST") != (damaged ? input : expected)) std::abort();
  if (std::filesystem::exists(dir + "/" + db::CompactionTempFile)) std::abort();
  return 0;
}

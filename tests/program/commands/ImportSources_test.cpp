// markat import of the sources people keep addresses in: spreadsheets by their header
// words or by --columns, LDIF and abook's file; reports that stay short; inputs that
// would take all memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "support/CaseLabel.h"
#include "support/CommandRun.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string fixturePath(const std::string& name) {
  return std::string(MARKAT_SOURCE_DIR) + "/tests/model/exchange/fixtures/" + name;
}

TEST(ImportSources, ASpreadsheetComesInByItsHeaderWords) {
  TempDir dir;
  dir.write("s.csv", "Name,Address,City,State,ZIP\r\nZoe Smith,1 Infinite Loop,Cupertino,CA,95014\r\n");
  // A German spreadsheet program's file: semicolons, windows-1252.
  dir.write("de.csv", "Name;Stra\xDF" "e;PLZ;Ort;Land\r\nJ\xFCrgen M\xFCller;Hauptstra\xDF" "e 5;50667;K\xF6ln;Deutschland\r\n");
  CommandResult result = runMarkatCommand(dir.path(), {"import", "s.csv", "de.csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"Zoe Smith", "1 Infinite Loop", "CUPERTINO, CA 95014"},
                                                {"J\x81rgen M\x81ller", "Hauptstra\xE1" "e 5", "50667 K\x99LN", "GERMANY"}}));
  EXPECT_TRUE(holds(result.err, "imported 2, skipped 0\n")) << result.err;
}

TEST(ImportSources, ColumnsNameTheColumnsOfEveryCsvFileOfTheRun) {
  TempDir dir;
  dir.write("a.csv", "Zoe Smith,x,1 Infinite Loop,Cupertino,CA,95014\n");
  dir.write("b.csv", "Who,Junk,Where,Town,St,Code\nAnn Lee,y,1 Elm St,Anytown,NY,12345\n");
  CommandResult result = runMarkatCommand(dir.path(), {"import", "--columns", "name,-,street,city,state,zip", "a.csv", "b.csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"Zoe Smith", "1 Infinite Loop", "CUPERTINO, CA 95014"},
                                                {"Who", "Where", "TOWN, ST Code"},
                                                {"Ann Lee", "1 Elm St", "ANYTOWN, NY 12345"}}));
}

TEST(ImportSources, AnUnknownColumnWordIsAUsageError) {
  TempDir dir;
  dir.write("a.csv", "Zoe Smith,1 Infinite Loop,Cupertino\n");
  CommandResult result = runMarkatCommand(dir.path(), {"import", "--columns", "name,road,city", "a.csv"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(holds(result.err, "\"road\" is no column name")) << result.err;
  EXPECT_FALSE(dir.exists("ADDRESS.LST"));
}

TEST(ImportSources, LdifAndAbooksFileComeIn) {
  TempDir dir;
  CommandResult result = runMarkatCommand(
      dir.path(), {"import", fixturePath("thunderbird.ldif"), fixturePath("abook.ldif"), fixturePath("abook_addressbook")});
  ASSERT_EQ(result.status, 0) << result.err;
  CommandResult listed = runMarkatCommand(dir.path(), {"list"});
  for (const char* line : {"Ann Lee\n1 Elm St\nFlat 2\nANYTOWN, NY 12345\n", "Bob Ray\n22 Acacia Ave\n",
                           "Zoe Smith\n1 Infinite Loop\nBuilding 2\nCUPERTINO, CA 95014\n"})
    EXPECT_TRUE(holds(listed.out, line)) << line << "\n" << listed.out;
  // abook's file and its LDIF hold the same Zoe Smith.
  EXPECT_TRUE(holds(result.err, "skipped Zoe Smith: the same as record")) << result.err;
}

TEST(ImportSources, AReasonThatRepeatsIsCountedAfterTen) {
  TempDir dir;
  std::string cards;
  for (int i = 1; i <= 15; ++i) cards += "BEGIN:VCARD\nVERSION:3.0\nFN:P" + std::to_string(i) + "\nEND:VCARD\n";
  dir.write("many.vcf", cards);
  std::string rows;
  for (int i = 1; i <= 12; ++i) rows += "Row " + std::to_string(i) + ",r@example.com,,,\n";
  dir.write("abook.csv", "ANN,1 A ST,,,\n" + rows);
  CommandResult result = runMarkatCommand(dir.path(), {"import", "--dry-run", "many.vcf", "abook.csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string expected;
  for (int i = 1; i <= 10; ++i) expected += "skipped P" + std::to_string(i) + ": no postal address\n";
  expected += "... and 5 more: no postal address\n";
  for (int i = 1; i <= 10; ++i)
    expected += "skipped Row " + std::to_string(i) + " (abook.csv line " + std::to_string(i + 1) + "): not a postal address\n";
  expected += "... and 2 more: not a postal address\n";
  expected += "imported 1, skipped 27 (15 without address, 12 not a postal address)\n";
  expected += "dry run: ADDRESS.LST is left as it is\n";
  EXPECT_EQ(result.err, expected);
}

// The sanitizers' runtime needs an address space without bound.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryCanBeBounded = false;
#else
constexpr bool kMemoryCanBeBounded = true;
#endif

// Runs the import in a child whose address space may grow by at most `room` bytes (where
// it can be bounded); its status and standard error.
CommandResult importUnderMemoryLimit(const TempDir& dir, const std::string& file, std::size_t room) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + room;
    const rlimit bound{limit, limit};
    if (kMemoryCanBeBounded) ::setrlimit(RLIMIT_AS, &bound);
    CommandResult result = runMarkatCommand(dir.path(), {"import", "--dry-run", file});
    std::ofstream(dir.file("err.txt")) << result.err;
    ::_exit(result.status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  CommandResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.err = dir.exists("err.txt") ? dir.read("err.txt") : "";
  return result;
}

// A file of `size` bytes that starts with head and is a hole after it.
void writeSparse(const TempDir& dir, const std::string& name, const std::string& head, off_t size) {
  dir.write(name, head);
  ASSERT_EQ(::truncate(dir.file(name).c_str(), size), 0);
}

using MakeFile = std::function<std::string(const TempDir&)>;  // writes the file, gives its path

// 10 MB: head, then unit again and again.
MakeFile tenMegabytes(std::string name, std::string head, std::string unit) {
  return [=](const TempDir& dir) {
    std::string bytes = head;
    while (bytes.size() < 10'000'000) bytes += unit;
    dir.write(name, bytes);
    return name;
  };
}

struct BombCase {
  const char* label;
  MakeFile make;
  int status;
  const char* message;
  bool onlyWithABound = false;  // it is about memory running out
};

void PrintTo(const BombCase& c, std::ostream* os) { *os << c.label; }

class InputBomb : public testing::TestWithParam<BombCase> {};

TEST_P(InputBomb, EndsWithAMessageInBoundedMemory) {
  if (GetParam().onlyWithABound && !kMemoryCanBeBounded) GTEST_SKIP() << "memory cannot be bounded here";
  TempDir dir;
  const std::string path = GetParam().make(dir);
  CommandResult result = importUnderMemoryLimit(dir, path, std::size_t{192} << 20);
  EXPECT_EQ(result.status, GetParam().status) << result.err;
  EXPECT_TRUE(holds(result.err, GetParam().message)) << result.err;
  EXPECT_LT(result.err.size(), 1000u) << "the report stays short";
  EXPECT_FALSE(holds(result.err, "bad_alloc")) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputBomb,
    testing::Values(
        // 10 MB of empty rows under a header, and without one: nothing to hold, nothing to say.
        BombCase{"EmptyRows", tenMegabytes("rows.csv", "Name,Street,City\r\n", ",,\r\n"), 0, "imported 0, skipped 0\n"},
        BombCase{"EmptyFiveColumnRows", tenMegabytes("rows.csv", "", ",,,,\r\n"), 1, "the file is empty"},
        BombCase{"EmptyCards", tenMegabytes("cards.vcf", "", "BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n"), 0,
                 "imported 0, skipped 0\n"},
        BombCase{"Zeros", [](const TempDir&) { return std::string("/dev/zero"); }, 1, "neither"},
        // One line of 900 MB: more than the memory there is. (Its "é" makes it UTF-8 at
        // once, so that the test does not wait for the whole file to be looked through.)
        BombCase{"OneLongLine",
                 [](const TempDir& dir) {
                   writeSparse(dir, "long.vcf", "BEGIN:VCARD\r\nNOTE:\xC3\xA9" + std::string(8192, 'x'), off_t{900} << 20);
                   return std::string("long.vcf");
                 },
                 1, "not enough memory to read long.vcf; nothing imported", true},
        BombCase{"LargerThanAnAddressBook",
                 [](const TempDir& dir) {
                   writeSparse(dir, "huge.csv", "Name,Street,City\n", (off_t{1} << 30) + 1);
                   return std::string("huge.csv");
                 },
                 1, "cannot import huge.csv: it holds more than 1 GiB"}),
    [](const testing::TestParamInfo<BombCase>& info) { return info.param.label; });

}  // namespace
}  // namespace markat::test

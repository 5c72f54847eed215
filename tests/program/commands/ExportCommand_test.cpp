// markat export in-process, and what import makes of it again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/CommandRun.h"
#include "support/FileIdentity.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

// Runs the export command inside a fresh TempDir for each case and checks its exit status, its
// captured output and the files it leaves behind. Status 0 stands for success, 1 for a run that
// failed and 2 for a usage error. Inode numbers tell a replaced file from one that was left alone
// or rewritten in place. The round-trip cases chain two runs: export writes a file, import reads
// it into a second list, and the two lists are compared as raw bytes.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Code page 437 lines: é is 0x82, ü 0x81; trailing blanks as stored.
std::string sampleList() {
  // The middle record stands for a deleted one: three are stored, two may come out. The double
  // blank and the empty second line of the last one must survive the export.
  return listBytes({{"Jos\x82 M\x81ller", "Acme, \"Inc.\"", "1 Main St", "Springfield IL 62701"},
                    {" DELETED", "GONE"},
                    {"ANN  TOWN", "", "PO BOX 4", "ANYTOWN ST 12345-6789"}});
}

TEST(ExportCommand, WritesCsvOfTheUndeletedRecordsToStandardOutput) {
  TempDir dir;
  dir.write("ADDRESS.LST", sampleList());
  CommandResult result = runMarkatCommand(dir.path(), {"export"});
  EXPECT_EQ(result.status, 0) << result.err;
  // A row has five fields whatever the record holds, so four lines end in a comma for the empty
  // fifth. A field with a comma or quote is quoted and its quotes doubled; 0x82 comes out as UTF-8
  // é.
  EXPECT_EQ(result.out,
            "Line 1,Line 2,Line 3,Line 4,Line 5\r\n"
            "José Müller,\"Acme, \"\"Inc.\"\"\",1 Main St,Springfield IL 62701,\r\n"
            "ANN  TOWN,,PO BOX 4,ANYTOWN ST 12345-6789,\r\n");
  EXPECT_EQ(result.err, "");
}

TEST(ExportCommand, WritesVCard40WithTheCityLineTakenApart) {
  TempDir dir;
  // The lower-case word "work" has to find WORK.LST, and the blank second record must give no
  // card.
  dir.write("WORK.LST", listBytes({{"JANE DOE", "1 MAIN ST", "ANYTOWN ST 12345"}, {" "}}));
  CommandResult result = runMarkatCommand(dir.path(), {"export", "--list", "work", "--format", "vcard"});
  EXPECT_EQ(result.status, 0) << result.err;
  // ADR has seven parts split by semicolons: the first two and the country stay empty, while
  // "ANYTOWN ST 12345" fills city, region and code. In LABEL, ^n stands for a line break.
  EXPECT_EQ(result.out,
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:JANE DOE\r\nADR;LABEL=\"1 MAIN ST^nANYTOWN ST 12345\":;;1 MAIN ST;ANYTOWN;ST;12345;\r\n"
            "END:VCARD\r\n");
}

TEST(ExportCommand, OneRecordIsReportedInTheSingular) {
  TempDir dir;
  dir.write("ADDRESS.LST", listBytes({{"JANE DOE", "1 MAIN ST"}}));
  CommandResult result = runMarkatCommand(dir.path(), {"export", "--output", "one.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "exported 1 record of ADDRESS.LST to one.csv\n");
}

TEST(ExportCommand, OutputReplacesTheFileWholeAndLeavesStandardOutputEmpty) {
  TempDir dir;
  dir.write("ADDRESS.LST", sampleList());
  dir.write("out.csv", "old contents that are longer than the new ones will be, by far, really");
  // The old file exists until the rename, so a new file written beside it cannot share its inode
  // number.
  const ino_t before = inodeOf(dir.file("out.csv"));
  CommandResult result = runMarkatCommand(dir.path(), {"export", "--output", "out.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // A second run to standard output supplies the expected bytes, so both destinations must agree.
  EXPECT_EQ(dir.read("out.csv"), runMarkatCommand(dir.path(), {"export"}).out);
  EXPECT_NE(inodeOf(dir.file("out.csv")), before) << "written in place instead of renamed over";
  EXPECT_EQ(result.err, "exported 2 records of ADDRESS.LST to out.csv\n");
}

// The list itself, by any name that reaches it, is never replaced by its export.
TEST(ExportCommand, RefusesAnOutputThatIsTheListItselfAndWritesNothing) {
  // The hard link has a path of its own that resolves to no other, so comparing resolved paths
  // would miss it.
  for (const std::string output : {"ADDRESS.LST", "./ADDRESS.LST", "sub/../ADDRESS.LST", "link.lst", "hard.lst"}) {
    SCOPED_TRACE(output);
    TempDir dir;
    dir.write("ADDRESS.LST", sampleList());
    // Without this directory, sub/../ADDRESS.LST would not resolve.
    std::filesystem::create_directory(dir.file("sub"));
    ASSERT_EQ(::symlink("ADDRESS.LST", dir.file("link.lst").c_str()), 0);
    ASSERT_EQ(::link(dir.file("ADDRESS.LST").c_str(), dir.file("hard.lst").c_str()), 0);
    const ino_t before = inodeOf(dir.file("ADDRESS.LST"));
    CommandResult result = runMarkatCommand(dir.path(), {"export", "--output", output});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(holds(result.err, output + " is the list ADDRESS.LST itself")) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.read("ADDRESS.LST"), sampleList());
    // Equal bytes alone would also pass if the list had been replaced by a copy of itself.
    EXPECT_EQ(inodeOf(dir.file("ADDRESS.LST")), before);
  }
}

TEST(ExportCommand, AnOutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  dir.write("ADDRESS.LST", sampleList());
  CommandResult result = runMarkatCommand(dir.path(), {"export", "--output", "no/such/dir/out.csv"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "cannot write no/such/dir/out.csv")) << result.err;
}

TEST(ExportCommand, AMissingListIsAFailureAndIsNotCreated) {
  TempDir dir;
  CommandResult result = runMarkatCommand(dir.path(), {"export"});
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(dir.exists("ADDRESS.LST"));
}

TEST(ExportCommand, AnUnknownFormatIsAUsageError) {
  TempDir dir;
  dir.write("ADDRESS.LST", sampleList());
  CommandResult result = runMarkatCommand(dir.path(), {"export", "--format", "ldif"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(holds(result.err, "--format is csv or vcard, not ldif")) << result.err;
}

struct RoundTripCase {
  const char* format;
  const char* file;
};

class ExportImportRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Records in the shape import makes come back as the same records, byte for byte.
TEST_P(ExportImportRoundTrip, GivesTheSameRecords) {
  TempDir dir;
  // Commas, semicolons, quotes and backslashes are what the formats must escape. "\xE1" "e" is
  // split because a hex escape would take the e as another digit.
  dir.write("ADDRESS.LST", listBytes({{"JANE DOE", "ACME, INC.", "1 MAIN ST", "ANYTOWN, ST 12345"},
                                      {"Ren\x82 \"Le Chef\" M\x81ller", "Gro\xE1" "e Stra\xE1" "e 7", "Aufgang B; Hof",
                                       "80331 M\x9ANCHEN", "GERMANY"},
                                      {"Back\\Slash", "PO BOX 4", "SPRINGFIELD, IL 62701-1234"}}));
  const char* format = GetParam().format;
  const char* file = GetParam().file;
  ASSERT_EQ(runMarkatCommand(dir.path(), {"export", "--format", format, "--output", file}).status, 0);
  // Import is not told the format; "again" becomes AGAIN.LST.
  CommandResult imported = runMarkatCommand(dir.path(), {"import", "--list", "again", file});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(dir.read("AGAIN.LST"), dir.read("ADDRESS.LST"));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportImportRoundTrip,
                         testing::Values(RoundTripCase{"csv", "out.csv"}, RoundTripCase{"vcard", "out.vcf"}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.format; });

// A CSV export carries any record as it stands, blanks inside lines and empty lines too.
TEST(ExportCommand, ACsvExportOfAnyRecordsImportsAsTheSameRecords) {
  TempDir dir;
  // The empty third line must keep its place, or FOURTH would move up; "A,B" and "Q" with its
  // quotes need quoting.
  dir.write("ADDRESS.LST", listBytes({{"LOOSE   LINES", "  TWO  BLANKS", "", "FOURTH"}, {"A,B", "\"Q\""}}));
  ASSERT_EQ(runMarkatCommand(dir.path(), {"export", "--output", "all.csv"}).status, 0);
  ASSERT_EQ(runMarkatCommand(dir.path(), {"import", "--list", "again", "all.csv"}).status, 0);
  EXPECT_EQ(dir.read("AGAIN.LST"), dir.read("ADDRESS.LST"));
}

}  // namespace
}  // namespace markat::test

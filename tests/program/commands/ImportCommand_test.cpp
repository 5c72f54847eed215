// markat import in-process: what reaches the list, what is reported, and that the list
// is either the old one or the new one whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/DirectoryLock.h"
#include "platform/FileReplacement.h"
#include "support/CommandRun.h"
#include "support/FaultyFileSystem.h"
#include "support/FileIdentity.h"
#include "support/GeneratedContacts.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

// Runs import commands without starting the markat program, against a temporary directory, and
// compares the exit status, the report on standard error and the bytes of the list with what is
// expected. A test writes its input files and, where it needs one, a starting list, runs the
// command and reads the list back; holds looks for a part of the report. Where the list must not
// even be replaced by equal bytes, its inode number is compared too. Two tests put a file system
// of their own into the command's context, one to make the replacement fail, one to kill a forked
// child in the middle of it.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first card has a postal address, the second only an e-mail address, so an import of this
// text into an empty list adds one record and skips one contact.
constexpr const char* kTwoContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jane Roe\r\nADR;TYPE=HOME:;;12 Elm St;Anytown;NY;12345;USA\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:No Address\r\nEMAIL:x@example.com\r\nEND:VCARD\r\n";

// The path starts at the source tree, because the commands run with a temporary directory as
// theirs and would not find a fixture by its bare name.
std::string fixturePath(const std::string& name) {
  return std::string(MARKAT_SOURCE_DIR) + "/tests/model/exchange/fixtures/" + name;
}

TEST(ImportCommand, CreatesTheListWithTheAddressesAndReportsTheSkippedOnes) {
  TempDir dir;
  dir.write("people.vcf", kTwoContacts);
  CommandResult result = runMarkatCommand(dir.path(), {"import", "people.vcf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"Jane Roe", "12 Elm St", "ANYTOWN, NY 12345"}}));
  // The whole of standard error is compared here, not a part of it, so the order of the three
  // lines and the absence of any other are fixed as well.
  EXPECT_EQ(result.err,
            "skipped No Address: no postal address\n"
            "imported 1, skipped 1 (1 without address)\n"
            "ADDRESS.LST now holds 1 record\n");
  EXPECT_EQ(result.out, "");
}

// Every file is read first, in the order given; the records follow the undeleted ones of
// the list, so that the numbers in the report are those of the list afterwards.
TEST(ImportCommand, AddsBehindTheUndeletedRecordsAndDropsTheDeletedOnes) {
  TempDir dir;
  // A record whose first line is blank counts as deleted: GONE must not come back in the new list,
  // and BOB moves up from third to second place.
  dir.write("FRIENDS.LST", listBytes({{"ANN", "1 A ST"}, {" ", "GONE"}, {"BOB", "2 B ST"}}));
  // The second row differs from ANN's record in its small letters and in the doubled space before
  // "A ST", and must still be found to be the same address.
  dir.write("a.csv", "Line 1,Line 2,Line 3,Line 4,Line 5\r\nCAROL,3 C ST,,,\r\nann,1  A ST,,,\r\n");
  dir.write("b.vcf", kTwoContacts);
  // The list is named without its ending and in small letters; the file meant is FRIENDS.LST.
  CommandResult result = runMarkatCommand(dir.path(), {"import", "--list", "friends", "a.csv", "b.vcf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.read("FRIENDS.LST"), listBytes({{"ANN", "1 A ST"},
                                                {"BOB", "2 B ST"},
                                                {"CAROL", "3 C ST"},
                                                {"Jane Roe", "12 Elm St", "ANYTOWN, NY 12345"}}));
  EXPECT_TRUE(holds(result.err, "skipped ann: the same as record 1 of the list\n")) << result.err;
  // Four contacts are offered, two from each file: CAROL and Jane Roe go in, ann is the duplicate
  // and No Address has no address. With ANN and BOB kept, that makes the 4 records of the next
  // check.
  EXPECT_TRUE(holds(result.err, "imported 2, skipped 2 (1 without address, 1 duplicate)\n")) << result.err;
  EXPECT_TRUE(holds(result.err, "FRIENDS.LST now holds 4 records (1 deleted record dropped")) << result.err;
}

TEST(ImportCommand, EveryExporterShapeOfTheFixturesArrivesAsRecords) {
  TempDir dir;
  std::vector<std::string> words = {"import"};
  for (const char* name : {"google_current.csv", "google_older.csv", "outlook.csv", "thunderbird.csv",
                           "apple_spreadsheet.csv", "five_columns.csv", "vcard21_quoted_printable.vcf",
                           "vcard30_apple.vcf", "vcard40_three_addresses.vcf"})
    words.push_back(fixturePath(name));
  // All the fixtures go through one run, so the import has to recognise the format of each file
  // separately rather than once for the command.
  CommandResult result = runMarkatCommand(dir.path(), words);
  ASSERT_EQ(result.status, 0) << result.err;
  CommandResult listed = runMarkatCommand(dir.path(), {"list"});
  // One record from each shape, checked by a line only it has.
  for (const char* line : {"Margaret Hale", "MR SAMUEL PICKWICK", "John Appleseed", "Dr. Grace Hopper",
                           "PHILADELPHIA, PA 19104-6789"})
    EXPECT_TRUE(holds(listed.out, std::string(line) + "\n")) << line << "\n" << listed.out;
  EXPECT_TRUE(holds(result.err, "transliterated to \"Françoise EURuro\"")) << result.err;
}

// A French user's own book: no country line for France, one for everyone else, and an
// unknown country reported; the vCard export reads the records back the same way.
TEST(ImportCommand, CountryIsTheSendersOwn) {
  TempDir dir;
  // The four rules are met by three rows: an empty country means the sender's own and puts the
  // postcode before the city, a French country name is understood and printed in English capitals,
  // and a name that is not known stays as it was written, on a line of its own.
  dir.write("fr.csv",
            "Name,Street,City,Postcode,Country\r\n"
            "Jean Dupont,20 Rue de Rivoli,Paris,75004,\r\n"
            "Ann Lee,1 Main St,Anytown,12345,Etats-Unis\r\n"
            "Lucy,1 Lamp Post,Cair Paravel,,Narnia\r\n");
  // The code is given in small letters on purpose; the report names the country as FR.
  CommandResult result = runMarkatCommand(dir.path(), {"import", "--country", "fr", "fr.csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"Jean Dupont", "20 Rue de Rivoli", "75004 PARIS"},
                                                {"Ann Lee", "1 Main St", "ANYTOWN 12345", "UNITED STATES"},
                                                {"Lucy", "1 Lamp Post", "CAIR PARAVEL", "Narnia"}}));
  EXPECT_TRUE(holds(result.err, "record 3 (Lucy): unknown country \"Narnia\": laid out as an address of FR\n"))
      << result.err;
  // Export and import are given the same country. Jean Dupont's record has no country line, so its
  // layout can be read back correctly only by someone who knows whose book it is.
  ASSERT_EQ(runMarkatCommand(dir.path(), {"export", "--format", "vcard", "--country", "FR", "--output", "out.vcf"}).status,
            0);
  ASSERT_EQ(runMarkatCommand(dir.path(), {"import", "--country", "FR", "--list", "again", "out.vcf"}).status, 0);
  // Equal bytes mean that nothing was lost or moved on the way through the vCard, the unknown
  // country of the third record included.
  EXPECT_EQ(dir.read("AGAIN.LST"), dir.read("ADDRESS.LST"));
}

TEST(ImportCommand, AddressPicksTheAddressOfEachContactAndSaysWhichWasTaken) {
  TempDir dir;
  dir.write("two.vcf",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Tim Cook\r\nORG:Apple Inc.\r\n"
            "ADR;TYPE=home;PREF=1:;;2 Elm St;Palo Alto;CA;94301;\r\n"
            "ADR;TYPE=work:;;1 Apple Park Way;Cupertino;CA;95014;\r\nEND:VCARD\r\n");
  // The home address also carries PREF=1, so "pref" and "home" take the same one, and the report
  // calls it the preferred in both cases. Only "work" leads to the second address.
  for (auto [choice, taken] : {std::pair{"pref", "the preferred"}, std::pair{"home", "the preferred"},
                               std::pair{"work", "the work"}}) {
    // A dry run leaves no list behind, so the three choices do not meet each other's record as a
    // duplicate, and the real import below starts from nothing.
    CommandResult result = runMarkatCommand(dir.path(), {"import", "--dry-run", "--address", choice, "two.vcf"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(holds(result.err, std::string("record 1 (Tim Cook): 2 addresses: took ") + taken + " one\n"))
        << choice << "\n" << result.err;
  }
  ASSERT_EQ(runMarkatCommand(dir.path(), {"import", "--address", "work", "two.vcf"}).status, 0);
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"Tim Cook", "Apple Inc.", "1 Apple Park Way", "CUPERTINO, CA 95014"}}));
  CommandResult wrong = runMarkatCommand(dir.path(), {"import", "--address", "office", "two.vcf"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(holds(wrong.err, "--address is home, work or pref, not office")) << wrong.err;
}

TEST(ImportCommand, AnUnknownCountryCodeIsAUsageError) {
  TempDir dir;
  dir.write("people.vcf", kTwoContacts);
  // XQ has the right form, two letters, but is no known country. The check is therefore on the
  // meaning of the code and not only on its length, and it ends with status 2, as other usage
  // errors do here, not with the 1 of a file that fails.
  CommandResult result = runMarkatCommand(dir.path(), {"import", "--country", "XQ", "people.vcf"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(holds(result.err, "--country takes a two-letter country code such as US, DE or FR, not XQ")) << result.err;
  EXPECT_FALSE(dir.exists("ADDRESS.LST"));
}

TEST(ImportCommand, DryRunReportsTheSameAndWritesNothing) {
  TempDir dir;
  dir.write("people.vcf", kTwoContacts);
  // The list has a deleted record, which a real import would drop. Finding it still there shows
  // that a dry run does not tidy the list either.
  dir.write("ADDRESS.LST", listBytes({{"ANN"}, {" "}}));
  // A list replaced through a rename gets another inode, so this number shows a rewrite that the
  // comparison of the bytes would miss.
  const ino_t before = inodeOf(dir.file("ADDRESS.LST"));
  CommandResult dry = runMarkatCommand(dir.path(), {"import", "--dry-run", "people.vcf"});
  // The second dry run names a list that does not exist yet; it must succeed without creating it.
  CommandResult fresh = runMarkatCommand(dir.path(), {"import", "--dry-run", "--list", "new", "people.vcf"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"ANN"}, {" "}}));
  EXPECT_EQ(inodeOf(dir.file("ADDRESS.LST")), before);
  EXPECT_FALSE(dir.exists("NEW.LST"));
  // Both lines are looked for as one piece, so no line about what the list now holds can stand
  // between them.
  EXPECT_TRUE(holds(dry.err, "imported 1, skipped 1 (1 without address)\ndry run: ADDRESS.LST is left as it is\n"))
      << dry.err;
}

// One input that import must refuse. The label becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct BadFileCase {
  const char* label;
  std::string path;       // beside a good file
  std::string bytes;      // written at path unless empty
  const char* reason;
};

class ImportBadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(ImportBadFile, FailsAndWritesNothing) {
  TempDir dir;
  dir.write("good.vcf", kTwoContacts);
  dir.write("ADDRESS.LST", listBytes({{"ANN"}}));
  const BadFileCase& c = GetParam();
  // Empty bytes mean that no file is written, which is what the Missing case needs. This is why
  // the Empty case carries a single line end instead of nothing at all.
  if (!c.bytes.empty()) dir.write(c.path, c.bytes);
  // A directory cannot be described by bytes, so this case is recognised by its path.
  if (c.path == "folder") {
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
  }
  // The good file comes first, so its contacts may already have been read when the bad one is met;
  // they must not reach the list on their own.
  CommandResult result = runMarkatCommand(dir.path(), {"import", "good.vcf", c.path});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, c.path)) << result.err;
  EXPECT_TRUE(holds(result.err, c.reason)) << result.err;
  EXPECT_FALSE(holds(result.err, "imported")) << "nothing was planned: " << result.err;
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"ANN"}}));
}

// The Binary case gives its length of 16 because the text has NUL bytes in it: built from the bare
// literal, the string would stop after the first 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportBadFile,
    testing::Values(BadFileCase{"Missing", "nothere.vcf", "", "No such file or directory"},
                    BadFileCase{"Directory", "folder", "", "Is a directory"},
                    BadFileCase{"Empty", "empty.csv", "\n", "empty"},
                    BadFileCase{"Binary", "photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "neither"},
                    BadFileCase{"CsvWithoutAddressColumns", "phones.csv",
                                "Phone,Email,Notes,Birthday,Company,Title\r\n555,a@b,x,1970,Acme,Boss\r\n",
                                "not an address CSV"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.label; });

TEST(ImportCommand, NoFileIsAUsageError) {
  TempDir dir;
  CommandResult result = runMarkatCommand(dir.path(), {"import", "--dry-run"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(holds(result.err, "(markat import --help shows how)")) << result.err;
}

// The add screen refuses a list of 250 records; import fills a list up to that and no
// further, counting the records the list keeps (its deleted ones are dropped).
TEST(ImportCommand, FillsTheListUpTo250Records) {
  TempDir dir;
  std::string list;
  // With the three deleted records added below, the file holds 251 records, more than the limit,
  // yet only these 248 count. That leaves room for 2 of the 5 contacts, and 3 are skipped.
  for (int i = 1; i <= 248; ++i) list += listBytes({{"KEPT " + std::to_string(i)}});
  list += listBytes({{" "}, {" "}, {" "}});
  dir.write("ADDRESS.LST", list);
  dir.write("many.vcf", generatedVCards(5));
  CommandResult result = runMarkatCommand(dir.path(), {"import", "many.vcf"});
  EXPECT_EQ(result.status, 0) << result.err;
  // A record takes 150 bytes, so a list filled to the limit is 37,500 bytes long. The three
  // deleted records must be gone for this to come out.
  EXPECT_EQ(dir.read("ADDRESS.LST").size(), 250u * 150u);
  EXPECT_TRUE(holds(result.err, "imported 2, skipped 3 (3 past the 250-record limit)")) << result.err;
  // Contacts are taken in the order of the file: Person 1 and Person 2 fill the list, and Person 3
  // is the first that no longer fits.
  EXPECT_TRUE(holds(result.err, "skipped Person 3 Example: the list holds 250 records")) << result.err;
}

TEST(ImportCommand, AFullListIsLeftUntouched) {
  TempDir dir;
  std::string list;
  for (int i = 1; i <= 250; ++i) list += listBytes({{"KEPT " + std::to_string(i)}});
  dir.write("ADDRESS.LST", list);
  dir.write("one.vcf", generatedVCards(1));
  // No record is deleted here, so there is nothing to drop and nothing to add. The list must then
  // not be written at all, and the command still counts as a success.
  const ino_t before = inodeOf(dir.file("ADDRESS.LST"));
  CommandResult result = runMarkatCommand(dir.path(), {"import", "one.vcf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(inodeOf(dir.file("ADDRESS.LST")), before);
  EXPECT_TRUE(holds(result.err, "nothing to add: ADDRESS.LST is left as it is")) << result.err;
}

// A list that import must not touch, and a part of the reason it has to give.
struct DamageCase {
  const char* label;
  std::string list;
  const char* reason;
};

class ImportDamagedList : public testing::TestWithParam<DamageCase> {};

TEST_P(ImportDamagedList, IsRefusedAndNeverRewritten) {
  TempDir dir;
  dir.write("ADDRESS.LST", GetParam().list);
  dir.write("one.vcf", generatedVCards(1));
  const ino_t before = inodeOf(dir.file("ADDRESS.LST"));
  CommandResult result = runMarkatCommand(dir.path(), {"import", "one.vcf"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, GetParam().reason)) << result.err;
  // A damaged list must keep its damage: dropping the odd bytes or the line ends on the way would
  // change the owner's data without asking.
  EXPECT_EQ(dir.read("ADDRESS.LST"), GetParam().list);
  EXPECT_EQ(inodeOf(dir.file("ADDRESS.LST")), before);
}

// PartialRecord is 151 bytes long, one more than a whole record, so its size gives it away.
// LineEnds has a right size and can be found only by looking into the text of the record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportDamagedList,
    testing::Values(DamageCase{"PartialRecord", listBytes({{"ANN"}}) + "X", "partial record"},
                    DamageCase{"LineEnds", listBytes({{"ANN", "1 A ST\r\n"}}), "CR or LF"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.label; });

TEST(ImportCommand, RefusesWhileAFullScreenCopyHoldsTheDirectory) {
  TempDir dir;
  dir.write("one.vcf", generatedVCards(1));
  // The lock is taken by this process, the one that runs the command too, so the refusal has to
  // work between two holders in the same process. The object lives until the test ends and so
  // covers the whole run.
  platform::DirectoryLock fullScreenCopy(dir.path());
  ASSERT_TRUE(fullScreenCopy.acquired());
  CommandResult result = runMarkatCommand(dir.path(), {"import", "one.vcf"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "in use")) << result.err;
  EXPECT_FALSE(dir.exists("ADDRESS.LST"));
}

TEST(ImportCommand, AListThatCannotBeWrittenIsLeftAsItWas) {
  TempDir dir;
  dir.write("ADDRESS.LST", listBytes({{"ANN"}}));
  dir.write("one.vcf", generatedVCards(1));
  platform::PosixFileSystem disk(dir.path());
  // The wrapper passes on to the real disk apart from the failure asked for next. CapturedCommand
  // is used here because its context can be changed before the run, and it holds only a pointer,
  // so both file systems must outlive it.
  FaultyFileSystem faulty(disk);
  faulty.failNext(FileOp::ReplaceFile, ENOSPC);
  CapturedCommand command(dir.path());
  command.context.files = &faulty;
  CommandResult result = command.run({"import", "one.vcf"});
  EXPECT_EQ(result.status, 1);
  // The text in brackets is the system's own message for ENOSPC, so the cause must come through
  // from the failed replacement to the user.
  EXPECT_TRUE(holds(result.err, "cannot write ADDRESS.LST (No space left on device); it is left as it was"))
      << result.err;
  EXPECT_EQ(dir.read("ADDRESS.LST"), listBytes({{"ANN"}}));
}

// The list's files on disk, except that the process is killed at the moment the new list
// is complete and synced beside the old one, just before the rename would replace it.
class KilledBeforeRename : public platform::PosixFileSystem {
 public:
  using PosixFileSystem::PosixFileSystem;
  void replaceFile(const std::string& name, std::string_view bytes) override {
    // The shared replacement is given a function that fills the new file. Killing inside that
    // function stops it after the bytes are written and before the replacement can go on to the
    // rename.
    platform::replaceFile(directory(), name, [&](int fd) {
      platform::writeAllTo(fd, bytes, name);
      ::fsync(fd);
      // SIGKILL cannot be caught, so no destructor or handler gets to clean up, as with a real
      // kill. Files of other names are replaced as usual.
      if (name == "ADDRESS.LST") ::raise(SIGKILL);
    });
  }
};

TEST(ImportCommand, AKillBeforeTheNewListIsInPlaceLeavesTheOldList) {
  TempDir dir;
  const std::string old = listBytes({{"ANN"}, {" "}, {"BOB"}});
  dir.write("ADDRESS.LST", old);
  dir.write("some.vcf", generatedVCards(3));
  // The kill has to hit a process of its own, or it would end the whole test program.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must not return into the test framework. If the kill does not come, it leaves with
  // status 0, and the parent's check for SIGKILL then fails.
  if (child == 0) {
    KilledBeforeRename files(dir.path());
    CapturedCommand command(dir.path());
    command.context.files = &files;
    command.run({"import", "some.vcf"});
    ::_exit(0);  // not reached when the kill came
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Without this check the old list could also be intact because the import ended early, and the
  // test would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed at the rename";
  EXPECT_EQ(dir.read("ADDRESS.LST"), old);
  // The kill came after the whole new list had been written beside it (under the name
  // the file system gives a replacement on its way).
  const std::string written = dir.exists("ADDRESS.LST.$$$") ? dir.read("ADDRESS.LST.$$$") : "";
  // ANN and BOB are kept and three contacts are added, which makes 5 records of 150 bytes. If the
  // file is missing, its text is empty and this check fails.
  EXPECT_EQ(written.size(), 5u * 150u);
  // The next import starts from the old list and leaves no temporary file behind.
  CommandResult again = runMarkatCommand(dir.path(), {"import", "some.vcf"});
  EXPECT_EQ(again.status, 0) << again.err;
  // The same import from the same old list must give the same bytes as the run that was killed, so
  // the temporary file left by that run has neither been read nor added to.
  EXPECT_EQ(dir.read("ADDRESS.LST"), written);
  EXPECT_FALSE(dir.exists("ADDRESS.LST.$$$"));
}

}  // namespace
}  // namespace markat::test

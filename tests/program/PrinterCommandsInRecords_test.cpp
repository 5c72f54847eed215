// A record may hold any byte (an imported "←" is ESC, kept so that an export gives it back),
// but the text of a record is never a printer command: every job that prints it, an
// envelope with its return address, a listing, a sheet of labels, sends what it sends for
// the same record with blanks in the place of its control bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "model/labels/TemplateFiles.h"
#include "support/CommandRun.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

// ESC &l0O would turn the page to landscape, ESC E ends the job; ⌂ is 0x7F.
const std::string kHostileCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jane \xe2\x86\x90" "E Roe\r\n"
    "ADR;TYPE=HOME:;;12 Elm St \xe2\x86\x90&l0O\xe2\x8c\x82;Anytown;NY;12345;USA\r\nEND:VCARD\r\n";

// Settings with the return address on.
const std::string kSettings = "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nN\r\n";

std::string blanked(std::string bytes) {
  for (char& c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return bytes;
}

// A return address whose second line would reset the printer and change its symbol set.
const std::string kHostileReturnAddress = listBytes({{"ACME CORP", "\x1b" "E\x1b(10U", "SPRINGFIELD IL 62704"}});

bool templatesInstalled() {
  return ::access((std::string(labels::InstalledTemplateDirectory) + "/paper-sizes.xml").c_str(), R_OK) == 0;
}

std::string commandJob(const TempDir& dir, std::vector<std::string> words) {
  words.insert(words.end(), {"--to", "job.prn"});
  CapturedCommand command(dir.path());
  const labels::TemplateSources installed{labels::InstalledTemplateDirectory, "", {}};
  command.context.templates = &installed;
  const CommandResult result = command.run(words);
  EXPECT_EQ(result.status, 0) << result.err;
  return dir.exists("job.prn") ? dir.read("job.prn") : std::string();
}

struct PrintCase {
  const char* name;
  bool needsTemplates;
  // The job that prints the list of the directory.
  std::string (*print)(Session& session);
};

std::string envelope(Session& session) { return commandJob(session.dir, {"envelopes"}); }
std::string labels(Session& session) { return commandJob(session.dir, {"labels"}); }
std::string listing(Session& session) {
  session.keys.key('N').key('P').key('X');
  EXPECT_EQ(session.run().exitStatus, 0);
  return session.printers.jobs.empty() ? std::string() : session.printers.jobs.front();
}

class PrinterCommandsInRecords : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrinterCommandsInRecords, PrintAsBlanksAndTheListKeepsThem) {
  const PrintCase& c = GetParam();
  if (c.needsTemplates && !templatesInstalled()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  Session hostile, plain;
  hostile.dir.write("contact.vcf", kHostileCard);
  const CommandResult imported = runMarkatCommand(hostile.dir.path(), {"import", "contact.vcf"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string list = hostile.dir.read("ADDRESS.LST");
  ASSERT_NE(list.find("\x1b" "E"), std::string::npos) << "the import no longer keeps the byte";
  ASSERT_NE(list.find("\x1b&l0O\x7f"), std::string::npos);
  plain.dir.write("ADDRESS.LST", blanked(list));
  for (Session* session : {&hostile, &plain}) session->dir.write("MARKAT.CFG", kSettings);
  hostile.dir.write("RETADDR.FIL", kHostileReturnAddress);
  plain.dir.write("RETADDR.FIL", blanked(kHostileReturnAddress));

  const std::string job = c.print(hostile);
  ASSERT_FALSE(job.empty());
  // Byte for byte the job of blanks: no escape of the record's reaches the printer.
  EXPECT_EQ(job, c.print(plain));
  EXPECT_EQ(job.find("\x1b&l0O"), std::string::npos);
  // The list is printed from, never changed.
  EXPECT_EQ(hostile.dir.read("ADDRESS.LST"), list);
}

INSTANTIATE_TEST_SUITE_P(Jobs, PrinterCommandsInRecords,
                         ::testing::Values(PrintCase{"Envelope", false, envelope},
                                           PrintCase{"Listing", false, listing},
                                           PrintCase{"Labels", true, labels}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::test

// What a print screen tells after the job is handed over: the port's notices on row 23,
// here those of a png: port that left a file of the user's at a page name.
#include "screens/print/PrintJob.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "model/labels/TemplateFiles.h"
#include "platform/Key.h"
#include "program/Program.h"
#include "program/SystemPrinterPorts.h"
#include "support/Row23Console.h"
#include "support/Session.h"

namespace markat::print {
namespace {

struct PrintScreenCase {
  const char* name;
  bool needsTemplates;
  // Presses the keys that print one page, up to the job.
  std::function<void(platform::ScriptedConsole&)> print;
  int menusToLeave;
};

class PngPortNotice : public ::testing::TestWithParam<PrintScreenCase> {};

TEST_P(PngPortNotice, StaysOnRow23AfterTheJob) {
  const PrintScreenCase& c = GetParam();
  if (c.needsTemplates &&
      ::access((std::string(labels::InstalledTemplateDirectory) + "/paper-sizes.xml").c_str(), R_OK) != 0)
    GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  test::TempDir dir;
  dir.write("ADDRESS.LST", test::listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
  dir.write("out-1.png", "the user's own scan");
  platform::PosixFileSystem files(dir.path());
  app::SystemPrinterPorts ports(dir.path(), {"png:out.png", "", ""});
  test::Row23Console console;
  c.print(console);
  // Taken while the note shows, so that the run does not wait out its seconds.
  console.keyWhileWorking(platform::Key::character(' '));
  for (int i = 0; i < c.menusToLeave; ++i) console.key('X');
  app::Program program(console, files, ports, "");
  const app::ProgramResult result = program.run();
  ASSERT_EQ(result.exitStatus, 0) << result.message;

  EXPECT_TRUE(dir.exists("out.png"));
  EXPECT_EQ(dir.read("out-1.png"), "the user's own scan");
  const std::string notice = "left out-1.png as it is: it is not a page MARKAT wrote for out.png";
  const std::string row = std::string(4, ' ') + notice + std::string(80 - 4 - notice.size(), ' ');
  EXPECT_NE(std::find(console.shown.begin(), console.shown.end(), row), console.shown.end());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PngPortNotice,
    ::testing::Values(PrintScreenCase{"listing", false, [](platform::ScriptedConsole& keys) { keys.key('N').key('P'); }, 1},
                      PrintScreenCase{"labels", true,
                                      [](platform::ScriptedConsole& keys) {
                                        keys.extended(platform::Scan::F5).key('P').key(' ');
                                      },
                                      2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::print

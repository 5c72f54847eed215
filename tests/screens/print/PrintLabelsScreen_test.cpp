// PRINT LABELS through the in-process keyboard: what it shows, choosing a template, the
// first label and the order, the job it prints, and the ports file it keeps.
#include "screens/print/PrintLabelsScreen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "model/labels/TemplateFiles.h"
#include "model/render/PclReader.h"
#include "platform/Key.h"
#include "program/SystemPrinterPorts.h"
#include "support/Row23Console.h"
#include "support/ScreenChecks.h"
#include "support/Session.h"
#include "support/ShellOutput.h"

namespace markat::print {
namespace {

using platform::Screen;
using test::listBytes;
using test::screenText;

// One readable file stands for the whole template directory; the individual templates are not
// looked for.
bool installed() {
  return ::access((std::string(labels::InstalledTemplateDirectory) + "/paper-sizes.xml").c_str(), R_OK) == 0;
}

// The first lines of the job's labels, in the order they print.
std::vector<std::string> namesPrinted(const std::string& job) {
  // Walks jobs, pages and text runs in the order the reader returns them. Only the first lines of
  // the test's records begin with NAME, so street and town runs drop out.
  std::vector<std::string> names;
  for (const render::Job& read : render::readPcl(job))
    for (const render::Page& page : read.pages)
      for (const render::TextRun& run : page.texts)
        if (run.text.starts_with("NAME")) names.push_back(run.text);
  return names;
}

class PrintLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once and googletest then leaves out the test body, so a
    // machine without the templates reports a skip, not a failure.
    if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
    // The three orders all differ for these records: the list gives B, A, C, names give A, B, C,
    // and ZIPs give C, B, A. A wrong order therefore cannot pass for the right one.
    session.dir.write("ADDRESS.LST", listBytes({{"NAME B", "1 MAIN ST", "TOWN 20000"},
                                                {"NAME A", "2 MAIN ST", "TOWN 30000"},
                                                {"NAME C", "3 MAIN ST", "TOWN 10000"}}));
    // Neither line concerns labels, and the file names no template or order, so the screen starts
    // from its defaults. Both lines must survive when the choices are saved.
    session.dir.write("MARKAT.PRT", "LPT2=lp\ncolour=blue\n");
  }
  test::Session session;
};

TEST_F(PrintLabels, F5OpensItAsTheOtherScreensAreDrawn) {
  session.keys.extended(platform::Scan::F5).check([](const Screen& s) {
    test::expectCells(s, 8, 35, "PRINT LABELS", 11, 0);
    test::expectCells(s, 10, 20, "Template: ", 11, 0);
    EXPECT_EQ(screenText(s, 10, 30, 80), "Avery 5160, Address Labels, 30 a sheet, US Letter  ");
    EXPECT_EQ(s.cell(10, 30).foreground, 14);
    test::expectCells(s, 11, 20, "Start at label: ", 11, 0);
    test::expectCells(s, 11, 36, "1", 14, 0);
    test::expectCells(s, 12, 20, "Order: ", 11, 0);
    test::expectCells(s, 12, 27, "list", 14, 0);
    test::expectCells(s, 14, 25, "T", 15, 0);
    test::expectCells(s, 14, 26, "emplate: choose another", 11, 0);
    test::expectCells(s, 17, 25, "P", 15, 0);
    test::expectCells(s, 17, 26, "rint the labels of ADDRESS.LST", 11, 0);
    test::expectCells(s, 18, 25, "X", 15, 0);
    EXPECT_EQ(screenText(s, 6, 1, 80), std::string(80, ' '));
  });
  // The first x leaves the label screen, in lower case to show that either case works; the second
  // leaves the main menu.
  session.keys.key('x').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
}

TEST_F(PrintLabels, ChoosesATemplateByADigitAndKeepsItWithTheOrderInThePortsFile) {
  // The lower-case search text finds "Avery L7160", and the match is listed with the digit that
  // chooses it.
  session.keys.extended(platform::Scan::F5).key('T').line("l7160").check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 21, 1, 13), "1 Avery L7160");
  });
  session.keys.key('1').check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 10, 30, 60), "Avery L7160, Mailing labels, 21");
  });
  // The order steps from list to name to ZIP, so two presses are needed.
  session.keys.key('O').key('O').check([](const Screen& s) { test::expectCells(s, 12, 27, "ZIP", 14, 0); });
  session.keys.key('X').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  // The two new settings come after the port line and before the colour line, which is kept as it
  // was.
  EXPECT_EQ(session.dir.read("MARKAT.PRT"), "LPT2=lp\nlabels=Avery L7160\nlabel-order=zip\ncolour=blue\n");
}

TEST_F(PrintLabels, ManyMatchesShowNineAndSayHowManyMore) {
  // One digit picks a match, so at most nine are listed. They fill rows 21 to 23, with the ninth
  // starting at column 55, and row 24 counts the rest.
  session.keys.extended(platform::Scan::F5).key('T').line("avery").check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 21, 1, 2), "1 ");
    EXPECT_EQ(screenText(s, 23, 55, 56), "9 ");
    EXPECT_NE(screenText(s, 24, 1, 80).find(" more: type more of the name"), std::string::npos);
  });
  // A key that is no digit of a match keeps the template.
  session.keys.key('Z').check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 10, 30, 39), "Avery 5160");
  });
  session.keys.key('X').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
}

TEST_F(PrintLabels, StartsAtTheLabelGivenRefusingOnesOffTheSheet) {
  // The sheet has 30 labels, so 31 rings the bell and the start stays at 1.
  session.keys.extended(platform::Scan::F5).key('S').line("31").check([](const Screen& s) {
    EXPECT_EQ(s.bellCount(), 1);
    test::expectCells(s, 11, 36, "1", 14, 0);
  });
  // Starting at 29 leaves labels 29 and 30 on the first sheet, so three records must run over onto
  // a second.
  session.keys.key('S').line("29").check([](const Screen& s) { test::expectCells(s, 11, 36, "29", 14, 0); });
  // A single O selects name order, and P then asks for the sheet before anything is printed.
  session.keys.key('O').key('P').check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 20, 1, 61), "Insert a sheet of Avery 5160 labels, then press any key, or Q");
  });
  session.keys.key(' ').check([](const Screen& s) { test::expectCells(s, 8, 35, "PRINT LABELS", 11, 0); });
  session.keys.key('X').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  // By name, from label 29: two labels on the first sheet, one on the next.
  EXPECT_EQ(namesPrinted(session.printers.jobs[0]), (std::vector<std::string>{"NAME A", "NAME B", "NAME C"}));
  // The job is read back as pages because the names alone would not show where the sheet changes.
  std::vector<render::Job> jobs = render::readPcl(session.printers.jobs[0]);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].kind, render::JobKind::Labels);
  ASSERT_EQ(jobs[0].pages.size(), 2u);
  EXPECT_EQ(jobs[0].pages[1].texts.front().text, "NAME C");
}

// Esc goes back to the main menu as X does, with nothing printed (as a hot key, at the
// boundary the next key makes).
TEST_F(PrintLabels, EscLeavesForTheMainMenu) {
  session.keys.extended(platform::Scan::F5).key(platform::Key::character(27)).key(' ').check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 21, 3, 27), "Add New Names To Database");
    EXPECT_EQ(screenText(s, 8, 35, 46), "            ");
  });
  session.keys.key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  EXPECT_TRUE(session.printers.jobs.empty());
}

// A list of no undeleted record asks for no sheet and sends nothing.
TEST_F(PrintLabels, AListWithoutRecordsAsksForNoSheet) {
  session.dir.write("ADDRESS.LST", listBytes({{" DELETED", "1 MAIN ST", "TOWN 20000"}}));
  session.keys.extended(platform::Scan::F5).key('P').check([](const Screen& s) {
    EXPECT_EQ(s.bellCount(), 1);
    EXPECT_EQ(screenText(s, 20, 1, 34), "No record of ADDRESS.LST to print.");
  });
  session.keys.key(' ').key('X').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  EXPECT_TRUE(session.printers.jobs.empty());
  EXPECT_TRUE(session.printers.portsOpened.empty());
}

TEST_F(PrintLabels, QLeavesTheSheetUnprinted) {
  session.keys.extended(platform::Scan::F5).key('P').key('Q').key('X').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  EXPECT_TRUE(session.printers.jobs.empty());
  // Stricter than the listing's check, which allows a port given up with no bytes: here none may
  // be recorded at all.
  EXPECT_TRUE(session.printers.abandoned.empty());
}

// What the command tells of each record on stderr, the screen tells in one line on row 23
// once the sheets are sent, held until a key; then PRINT LABELS is back whole.
TEST_F(PrintLabels, TellsOnRow23WhichLabelsWereShrunkOrLostLines) {
  session.dir.write("ADDRESS.LST", listBytes({{"NAME A", "TOWN"},
                                              {"NAME B", "1 MAIN ST", "FLAT 2", "SPRINGFIELD", "USA"},
                                              {"NAME C", "3 MAIN ST", "TOWN 10000"}}));
  session.dir.write("MARKAT.PRT", "labels=Avery 5167\n");
  test::Row23Console console;
  console.extended(platform::Scan::F5).key('P').key(' ').keyWhileWorking(platform::Key::character(' '));
  console.check([](const Screen& s) {
    test::expectCells(s, 8, 35, "PRINT LABELS", 11, 0);
    EXPECT_EQ(screenText(s, 23, 1, 80), std::string(80, ' '));
  });
  console.key('X').key('X');
  app::Program program(console, session.files, session.printers, "");
  ASSERT_EQ(program.run().exitStatus, 0);
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  // Five lines of 12 pt in the 27 pt of a 5167 label: drawn at 6 pt, and the fifth left out;
  // three at 9 pt, leaving no room for the bar code of the ZIP (bar codes are on).
  const std::string told = "Records shrunk: 2 (2, 3); lost lines: 1 (2); no bar code: 1 (3)";
  const std::string row = std::string(4, ' ') + told + std::string(80 - 4 - told.size(), ' ');
  EXPECT_NE(std::find(console.shown.begin(), console.shown.end(), row), console.shown.end())
      << testing::PrintToString(console.shown);
}

// A template of the ports file whose labels lie off its paper is named as such, and P
// says why and prints nothing.
TEST_F(PrintLabels, ATemplateThatCannotTakeAnAddressSaysWhyAndPrintsNothing) {
  session.dir.write("MARKAT.PRT", "labels=Rayfilm 7001\n");
  session.keys.extended(platform::Scan::F5).check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 10, 30, 80), "Rayfilm 7001 cannot take an address (P tells why)  ");
  });
  session.keys.key('P').check([](const Screen& s) {
    EXPECT_EQ(s.bellCount(), 1);
    EXPECT_EQ(screenText(s, 20, 1, 36), "Rayfilm 7001 cannot take an address:");
    EXPECT_EQ(screenText(s, 21, 1, 72), "its labels reach 2256 mm past the edge of its paper (T chooses another).");
  });
  session.keys.key(' ').key('X').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  EXPECT_TRUE(session.printers.jobs.empty());
}

struct OwnPaperCase {
  const char* name;
  const char* destination;  // of LPT1:, which the settings name
  bool printed;
};

class PrintLabelsOnAPaperOfItsOwn : public ::testing::TestWithParam<OwnPaperCase> {};

// A sheet on A5, a paper no PCL printer can be told of: drawn on it by a port that draws
// its jobs, refused with the reason and the bell by one that passes the PCL on.
TEST_P(PrintLabelsOnAPaperOfItsOwn, GoesToRenderedPortsOnlyDrawnOnItsPaper) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  const OwnPaperCase& c = GetParam();
  test::TempDir dir;
  dir.write("ADDRESS.LST", listBytes({{"NAME B", "1 MAIN ST", "TOWN 20000"}, {"NAME A", "2 MAIN ST", "TOWN 30000"}}));
  dir.write("MARKAT.PRT", "labels=Endisch B104147A5\n");
  platform::PosixFileSystem files(dir.path());
  app::SystemPrinterPorts ports(dir.path(), {c.destination, "", ""});
  platform::ScriptedConsole keys;
  keys.extended(platform::Scan::F5).check([](const Screen& s) {
    EXPECT_EQ(screenText(s, 10, 30, 72), "Endisch B104147A5, Labels A4, 2 a sheet, A5");
  });
  keys.key('P');
  if (c.printed) {
    keys.check([](const Screen& s) {
      EXPECT_EQ(screenText(s, 20, 1, 68), "Insert a sheet of Endisch B104147A5 labels, then press any key, or Q");
    });
    keys.key(' ').check([](const Screen& s) { test::expectCells(s, 8, 35, "PRINT LABELS", 11, 0); });
  } else {
    keys.check([](const Screen& s) {
      EXPECT_EQ(s.bellCount(), 1);
      EXPECT_EQ(screenText(s, 20, 1, 74), "Its paper, A5, is not one a PCL printer takes (only US Letter, A4, Legal):");
      EXPECT_EQ(screenText(s, 21, 1, 72), "send it to a pdf:, png: or print: port (Configure, Select Printer Port).");
    });
    keys.key(' ');
  }
  keys.key('X').key('X');
  app::Program program(keys, files, ports, "");
  ASSERT_EQ(program.run().exitStatus, 0);
  if (!c.printed) {
    EXPECT_FALSE(dir.exists("LPT1.PRN"));
    return;
  }
  const std::string info = test::shellOutput("pdfinfo " + dir.file("sheet.pdf"));
  // In whole decipoints, as the job tells the paper.
  EXPECT_NE(info.find("419.5 x 595.3 pts"), std::string::npos) << info;
  const std::string text = test::shellOutput("pdftotext " + dir.file("sheet.pdf") + " -");
  EXPECT_NE(text.find("NAME B"), std::string::npos) << text;
  EXPECT_NE(text.find("NAME A"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Ports, PrintLabelsOnAPaperOfItsOwn,
                         ::testing::Values(OwnPaperCase{"pdf", "pdf:sheet.pdf", true},
                                           OwnPaperCase{"capture_file", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::print

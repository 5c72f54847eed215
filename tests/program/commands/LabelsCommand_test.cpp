// markat labels in-process: the PCL capture as gpcl6 prints it against the PDF at the same
// points, the text inside its labels, the order and count of labels, the reports, and
// the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <regex>

#include "model/labels/LabelGeometry.h"
#include "model/labels/TemplateCatalogue.h"
#include "model/labels/TemplateFiles.h"
#include "model/render/PclReader.h"
#include "support/CaseLabel.h"
#include "program/commands/RecordSelection.h"
#include "support/CommandRun.h"
#include "support/InkImage.h"
#include "support/PrinterPeers.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

// Runs label commands without starting the markat program, in a temporary directory that holds a
// generated list and often a settings file. Printed output is then looked at in two ways: as PDF
// words with their places, taken from pdftotext, or as text runs that the PCL reader finds in the
// capture. labelsIn starts the commands and decides which templates they see; record, numberedList
// and settingsWith make their input. Tests that need the installed templates or gpcl6 skip
// themselves where those are not there, while others use fixture templates or none and run
// everywhere.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kFixtures = std::string(MARKAT_SOURCE_DIR) + "/tests/model/labels/fixtures";

// One readable file of the template directory stands for the whole package; tests that ask for
// real products skip themselves when it cannot be read.
bool installed() {
  return ::access((std::string(labels::InstalledTemplateDirectory) + "/paper-sizes.xml").c_str(), R_OK) == 0;
}
bool haveGpcl6() { return ::access(MARKAT_GPCL6, X_OK) == 0; }

// Builds one record as it lies in the list: five lines of 30 characters, 150 bytes without line
// ends. Lines that are not given are blank, and lines beyond the fifth are ignored.
std::string record(const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::size_t k = 0; k < 5; ++k) {
    std::string line = k < lines.size() ? lines[k] : "";
    // resize works both ways: it fills a short line with blanks and cuts a long one at 30, so a
    // record never shifts those behind it.
    line.resize(30, ' ');
    bytes += line;
  }
  return bytes;
}

// Records "NAME n", "n MAIN ST", "SPRINGFIELD IL zip".
std::string numberedList(int count, const std::function<std::string(int)>& zipOf = [](int) { return "62704"; }) {
  std::string bytes;
  // Numbers start at 1, as the command's own record numbers do, so "NAME 5" is what --record 5
  // prints.
  for (int n = 1; n <= count; ++n)
    bytes += record({"NAME " + std::to_string(n), std::to_string(n) + " MAIN ST", "SPRINGFIELD IL " + zipOf(n)});
  return bytes;
}

// The settings file is read by position, one value to a line: the font is the fourth of the eight
// lines and the bar code switch, Y or N, the last.
std::string settingsWith(const std::string& font, const std::string& barCode) {
  return "ADDRESS.LST\r\nN\r\nLPT1:\r\n" + font + "\r\nR\r\n4.0\r\n2.2\r\n" + barCode + "\r\n";
}

// A run with the installed templates and no user's own.
CommandResult labelsIn(const TempDir& dir, std::vector<std::string> words,
                       labels::TemplateSources sources = {labels::InstalledTemplateDirectory, "", {}}) {
  CapturedCommand command(dir.path());
  // The context keeps a pointer to the sources. They are this function's own parameter and
  // therefore live until the run is over.
  command.context.templates = &sources;
  // The command's name goes in front here, so that callers pass nothing but options.
  words.insert(words.begin(), "labels");
  return command.run(words);
}

// One word of a PDF and its box, in points from the top left corner of the page, with pages
// counted from 1. Label rectangles are compared with these numbers directly.
struct Word {
  int page;
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// Reads the words of a PDF from the XML that pdftotext prints, line by line. A word belongs to the
// page whose opening tag was seen last.
std::vector<Word> pdfWords(const std::string& pdf) {
  std::string xml = shellOutput("pdftotext -bbox " + pdf + " -");
  std::vector<Word> words;
  int page = 0;
  std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::size_t at = 0;
  while (at < xml.size()) {
    std::size_t line = xml.find('\n', at);
    std::string text = xml.substr(at, line == std::string::npos ? std::string::npos : line - at);
    // A last line without a line end moves to the end of the text, which stops the loop.
    at = line == std::string::npos ? xml.size() : line + 1;
    if (holds(text, "<page ")) ++page;
    std::smatch m;
    if (std::regex_search(text, m, word))
      words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return words;
}

// The words joined into lines: a word on the line of the one before it (its page, its top)
// and to its right joins it; the line keeps its first word's point.
std::vector<Word> linesOf(const std::vector<Word>& words) {
  std::vector<Word> lines;
  for (const Word& word : words) {
    // Tops may differ by less than a tenth of a point and still be one line. The word must also
    // start to the right of the line's end, so the text of a neighbouring label joins as well when
    // it is level with this one; that does no harm, since both PDFs go through the same steps.
    if (!lines.empty() && lines.back().page == word.page && std::abs(lines.back().yMin - word.yMin) < 0.1 &&
        word.xMin > lines.back().xMax) {
      lines.back().text += " " + word.text;
      // The end of the line moves along with the word just joined, because the next word is
      // measured against it.
      lines.back().xMax = word.xMax;
      continue;
    }
    lines.push_back(word);
  }
  return lines;
}

struct SheetCase {
  const char* templateName;
  const char* font;
  int records;
  int start;
  int sheets;
  const char* barCode = "N";
  bool fullLines = false;  // each first line of 30 characters, to the printer's right edge
};

class LabelSheets : public testing::TestWithParam<SheetCase> {};

// The capture as gpcl6 prints it and the pdf: destination: the same words at the same
// points (within 1/100 in), every word inside one label, on as many sheets. The fonts are
// those whose free face is the face gpcl6 draws, so that their boxes are the same too.
TEST_P(LabelSheets, PrintAsGpcl6PrintsTheCaptureEachWordInsideItsLabel) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  const SheetCase& c = GetParam();
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith(c.font, c.barCode));
  std::string list = numberedList(c.records);
  for (std::size_t at = 0; c.fullLines && at < list.size(); at += 150)
    list.replace(at + 8, 22, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 0, 22);
  dir.write("ADDRESS.LST", list);
  const std::vector<std::string> common = {"--template", c.templateName, "--start", std::to_string(c.start)};
  std::vector<std::string> toCapture = common, toPdf = common;
  toCapture.insert(toCapture.end(), {"--to", "labels.prn"});
  toPdf.insert(toPdf.end(), {"--to", "pdf:labels.pdf"});
  CommandResult captured = labelsIn(dir, toCapture);
  ASSERT_EQ(captured.status, 0) << captured.err;
  ASSERT_EQ(labelsIn(dir, toPdf).status, 0);
  EXPECT_TRUE(holds(captured.err, "printed " + std::to_string(c.records) + " labels on " + std::to_string(c.sheets) +
                                      (c.sheets == 1 ? " sheet (" : " sheets (")));

  shellOutput(std::string(MARKAT_GPCL6) + " -q -sDEVICE=pdfwrite -dNOPAUSE -dBATCH -sOutputFile=" +
              dir.file("gpcl6.pdf") + " " + dir.file("labels.prn"));
  std::vector<Word> ours = pdfWords(dir.file("labels.pdf")), theirs = pdfWords(dir.file("gpcl6.pdf"));
  std::vector<Word> ourLines = linesOf(ours), theirLines = linesOf(theirs);
  ASSERT_EQ(ourLines.size(), theirLines.size());
  ASSERT_FALSE(ours.empty());
  EXPECT_EQ(ours.back().page, c.sheets);
  constexpr double kHundredthInch = 0.72;
  for (std::size_t i = 0; i < ourLines.size(); ++i) {
    EXPECT_EQ(ourLines[i].text, theirLines[i].text);
    EXPECT_EQ(ourLines[i].page, theirLines[i].page) << ourLines[i].text;
    EXPECT_NEAR(ourLines[i].xMin, theirLines[i].xMin, kHundredthInch) << ourLines[i].text;
    EXPECT_NEAR(ourLines[i].yMin, theirLines[i].yMin, kHundredthInch) << ourLines[i].text;
    // Where each line ends too, but in Times, whose advances are the face's own and differ
    // from gpcl6's by about 1 in 100.
    if (std::string_view(c.font) != "T") {
      EXPECT_NEAR(ourLines[i].xMax, theirLines[i].xMax, kHundredthInch) << ourLines[i].text;
    }
  }

  labels::TemplateLoading loading = labels::loadTemplates({});
  const labels::LabelTemplate* t = labels::findTemplate(loading.database, c.templateName);
  ASSERT_NE(t, nullptr);
  std::vector<labels::Rect> sheet = labels::labelsOnSheet(*t);
  for (const Word& word : ours) {
    bool inside = false;
    for (const labels::Rect& label : sheet)
      inside = inside || (word.xMin >= label.x && word.xMax <= label.x + label.width && word.yMin >= label.y &&
                          word.yMax <= label.y + label.height);
    EXPECT_TRUE(inside) << word.text << " at " << word.xMin << "," << word.yMin;
  }
}

INSTANTIATE_TEST_SUITE_P(Products, LabelSheets,
                         testing::Values(SheetCase{"Avery 5160", "C", 40, 7, 2},
                                         SheetCase{"avery l7160", "T", 21, 1, 1},
                                         SheetCase{"Avery 5163", "H", 12, 1, 2, "Y"},
                                         SheetCase{"Avery 5294", "C", 13, 1, 2},
                                         SheetCase{"Avery 5160", "C", 3, 1, 1, "N", true},
                                         SheetCase{"Avery L7160", "C", 3, 1, 1, "N", true},
                                         // Shrunk to fit a label of 1.75 in: as wide as gpcl6 spaces it.
                                         SheetCase{"Avery 5167", "C", 3, 1, 1, "N", true}),
                         [](const auto& info) {
                           return caseLabel({info.param.templateName, info.param.font, info.param.barCode,
                                             info.param.fullLines ? "full_lines" : ""});
                         });

// The first lines of the capture's labels, sheet by sheet, in the order they print.
std::vector<std::string> firstLines(const std::string& capture) {
  // A run counts as a label's first line when it starts with NAME in capitals or in small letters.
  // The records these tests make begin that way, and their other lines do not.
  std::vector<std::string> names;
  for (const render::Job& job : render::readPcl(capture))
    for (const render::Page& page : job.pages)
      for (const render::TextRun& run : page.texts)
        if (run.text.starts_with("NAME ") || run.text.starts_with("name ")) names.push_back(run.text);
  return names;
}

// The order asked for, the ZIP codes of the list and the record numbers as they should come out on
// the sheets.
struct SortCase {
  const char* order;
  std::vector<std::string> zips;  // of records 1, 2, ...
  std::vector<std::string> printed;
};

class LabelSortOrders : public testing::TestWithParam<SortCase> {};

TEST_P(LabelSortOrders, PutTheLabelsInOrderTiesAndRecordsWithoutZipAsTheyCame) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  const SortCase& c = GetParam();
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "N"));
  std::string list;
  for (std::size_t i = 0; i < c.zips.size(); ++i)
    list += record({i == 2 ? "name 3" : "NAME " + std::to_string(i + 1), "MAIN ST", "TOWN " + c.zips[i]});
  dir.write("ADDRESS.LST", list);
  // No template is named, so the default one is used; the order of the labels does not depend on
  // it.
  ASSERT_EQ(labelsIn(dir, {"--sort", c.order, "--to", "out.prn"}).status, 0);
  std::vector<std::string> printed;
  // "NAME " and "name " are both five characters long, so what is left is the record's number.
  for (const std::string& name : firstLines(dir.read("out.prn"))) printed.push_back(name.substr(5));
  EXPECT_EQ(printed, c.printed);
}

// In the name order, comparing plain character codes would put "name 3" behind all capitals and
// give 1, 2, 4, 3. The expected 1, 2, 3, 4 therefore shows that capitals and small letters are
// treated alike. "ZIP" shows the same for the word given to --sort, with 00001 first and the
// record without a code last.
INSTANTIATE_TEST_SUITE_P(
    Orders, LabelSortOrders,
    testing::Values(SortCase{"list", {"62704", "10001", "", "10001"}, {"1", "2", "3", "4"}},
                    // 10001 before 10001-0002 before 10001-0005; ties in list order; no ZIP last.
                    SortCase{"zip", {"62704", "10001-0005", "", "10001", "10001-0002", "", "62704"},
                             {"4", "5", "2", "1", "7", "3", "6"}},
                    SortCase{"ZIP", {"99999", "", "00001"}, {"3", "1", "2"}},
                    // "name 3" sorts with its capitals.
                    SortCase{"name", {"1", "2", "3", "4"}, {"1", "2", "3", "4"}}),
    [](const auto& info) { return caseLabel({info.param.order, std::to_string(info.param.zips.size())}); });

TEST(LabelsCommand, CopiesLieNextToEachOtherAnd250RecordsMakeNineSheets) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "N"));
  dir.write("ADDRESS.LST", numberedList(250));
  CommandResult all = labelsIn(dir, {"--to", "all.prn"});
  ASSERT_EQ(all.status, 0) << all.err;
  // 250 labels fill eight sheets of 30 and put 10 on a ninth.
  EXPECT_EQ(all.err, "printed 250 labels on 9 sheets (Avery 5160, starting at label 1) to all.prn\n");
  std::size_t pages = 0;
  for (const render::Job& job : render::readPcl(dir.read("all.prn"))) pages += job.pages.size();
  // The pages are counted in the capture as well, so the number in the report is checked against
  // what was really printed.
  EXPECT_EQ(pages, 9u);

  // The copies of one record must come one after another: three of record 2 and then three of
  // record 5, not the pair three times over.
  CommandResult copies = labelsIn(dir, {"--record", "2,5", "--copies", "3", "--to", "copies.prn"});
  ASSERT_EQ(copies.status, 0) << copies.err;
  EXPECT_EQ(firstLines(dir.read("copies.prn")),
            (std::vector<std::string>{"NAME 2", "NAME 2", "NAME 2", "NAME 5", "NAME 5", "NAME 5"}));
}

TEST(LabelsCommand, ReportsEachRecordShrunkClippedOrWithoutItsBarCode) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "Y"));
  dir.write("ADDRESS.LST", record({"SHORT", "1 MAIN ST", "TOWN 12345"}) +
                               record({"A NAME OF THIRTY CHARACTERS ..", "1 MAIN ST", "TOWN 12345-6789"}) +
                               record({"A", "B", "C", "D", "E"}));
  // Avery 5167: 1.75 x 0.5 in, text in 1.625 x 0.375 in; a 5-digit bar code needs 1.74 in.
  CommandResult result = labelsIn(dir, {"--template", "Avery 5167", "--to", "out.prn"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Courier below 12 pt in whole dots of 1/300 in a character: 8.8 pt (22 dots), 6.4 pt (16).
  EXPECT_TRUE(holds(result.err, "record 1: drawn at 8.8 pt\nrecord 1: printed without its bar code (the label is too narrow for it)\n"))
      << result.err;
  EXPECT_TRUE(holds(result.err, "record 2: drawn at 6.4 pt\n")) << result.err;
  EXPECT_TRUE(holds(result.err, "record 3: drawn at 6 pt\nrecord 3: line 5 left out (the label is too small)\n"))
      << result.err;
  EXPECT_TRUE(holds(result.err, "printed 3 labels on 1 sheet (Avery 5167, starting at label 1)")) << result.err;
}

// A command that must print nothing, with its exit status and the parts that its message must
// hold, whichever order they stand in.
struct RefusalCase {
  const char* label;
  std::vector<std::string> words;
  int status;
  std::vector<std::string> said;
};

class LabelsRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(LabelsRefusals, SayWhyAndPrintNothing) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  const RefusalCase& c = GetParam();
  TempDir dir;
  dir.write("ADDRESS.LST", numberedList(3));
  std::vector<std::string> words = c.words;
  words.insert(words.end(), {"--to", "out.prn"});
  CommandResult result = labelsIn(dir, words);
  EXPECT_EQ(result.status, c.status) << result.err;
  for (const std::string& part : c.said) EXPECT_TRUE(holds(result.err, part)) << result.err;
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << "a terminal command reached stderr";
  EXPECT_FALSE(::access(dir.file("out.prn").c_str(), F_OK) == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LabelsRefusals,
    testing::Values(
        RefusalCase{"unknown_template", {"--template", "Avery 99999"}, 2, {"no label template \"Avery 99999\"", "nearest: Avery"}},
        RefusalCase{"unknown_template_holding_terminal_commands", {"--template", "\x1b]2;X\x07" "Avery 99999"}, 2,
                    {"no label template \"?]2;X?Avery 99999\""}},
        RefusalCase{"start_past_the_sheet", {"--start", "31"}, 2, {"--start 31: a sheet of Avery 5160 has 30 labels"}},
        RefusalCase{"start_zero", {"--start", "0"}, 2, {"--start takes a number from 1 on, not \"0\""}},
        RefusalCase{"start_not_a_number", {"--start", "7x"}, 2, {"--start takes a number from 1 on, not \"7x\""}},
        RefusalCase{"template_blank", {"--template", " "}, 2, {"--template takes a brand and part, e.g. \"Avery 5160\""}},
        RefusalCase{"copies_101", {"--copies", "101"}, 2, {"--copies takes a number from 1 to 100"}},
        RefusalCase{"sort_word", {"--sort", "city"}, 2, {"--sort takes list, name or zip"}},
        RefusalCase{"paper_of_its_own", {"--template-file", kFixtures + "/installed/fixture-templates.xml",
                                          "--template", "Acme Big 300"}, 1, {"are on 169.3 x 200 mm paper", "only US Letter, A4", "print them to pdf:FILE"}},
        RefusalCase{"unusable", {"--template-file", kFixtures + "/installed/fixture-templates.xml", "--template",
                                 "Acme ROLL"}, 1, {"cannot take an address: it has no Layout"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LabelsCommand, TheTemplateAndOrderOfThePortsFileAreTakenAndTheCommandLineOverridesThem) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "N"));
  // The ZIP codes fall as the record numbers rise: 99998, 99997, 99996. Sorting by ZIP therefore
  // turns the list round, and the two orders cannot be mistaken for each other.
  dir.write("ADDRESS.LST", numberedList(3, [](int n) { return std::to_string(99999 - n); }));
  // The file names both a paper and a product for another paper; the product wins. It is written
  // in small letters, and the report gives the name as the catalogue has it.
  dir.write("MARKAT.PRT", "paper=a4\nlabels=avery 5163\nlabel-order=zip\n");
  CommandResult kept = labelsIn(dir, {"--to", "kept.prn"});
  EXPECT_TRUE(holds(kept.err, "(Avery 5163, starting at label 1)")) << kept.err;
  EXPECT_EQ(firstLines(dir.read("kept.prn")), (std::vector<std::string>{"NAME 3", "NAME 2", "NAME 1"}));
  // Both settings are overridden in one run, so the list order shows that label-order= gives way
  // as well as labels=.
  CommandResult given = labelsIn(dir, {"--template", "Avery 5160", "--sort", "list", "--to", "given.prn"});
  EXPECT_TRUE(holds(given.err, "(Avery 5160, starting at label 1)")) << given.err;
  EXPECT_EQ(firstLines(dir.read("given.prn")), (std::vector<std::string>{"NAME 1", "NAME 2", "NAME 3"}));
  // Without labels=, the paper's default.
  dir.write("MARKAT.PRT", "paper=a4\n");
  // With only the paper named, A4 leads to Avery L7160, where the tests without such a file get
  // Avery 5160.
  EXPECT_TRUE(holds(labelsIn(dir, {"--to", "a4.prn"}).err, "(Avery L7160, starting at label 1)"));
}

// Envelopes need no label templates, so this test does not skip itself. It shares the sort words
// with the labels and must refuse an unknown one in the same way.
TEST(EnvelopesCommand, TakesTheLabelsOrders) {
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "N"));
  dir.write("ADDRESS.LST", numberedList(3, [](int n) { return std::to_string(99999 - n); }));
  CommandResult result = runMarkatCommand(dir.path(), {"envelopes", "--sort", "zip", "--to", "out.prn"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(firstLines(dir.read("out.prn")), (std::vector<std::string>{"NAME 3", "NAME 2", "NAME 1"}));
  EXPECT_EQ(runMarkatCommand(dir.path(), {"envelopes", "--sort", "city"}).status, 2);
}

TEST(LabelsCommand, ATemplateFileThatCannotBeReadWholeIsRefused) {
  TempDir dir;
  dir.write("ADDRESS.LST", numberedList(1));
  // The first template is complete and the second breaks off on the third line. The file is
  // refused as a whole, even though a usable template stands before the break.
  dir.write("cut.template", "<Glabels-templates><Template brand=\"Mine\" part=\"1\" size=\"US-Letter\">\n"
                            "<Label-rectangle width=\"2in\" height=\"1in\"><Layout x0=\"0\" y0=\"0\"/>"
                            "</Label-rectangle></Template>\n<Template brand=\"Mine\"");
  CommandResult result = labelsIn(dir, {"--template-file", "cut.template", "--to", "out.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "cut.template line 3: ")) << result.err;
  EXPECT_FALSE(::access(dir.file("out.prn").c_str(), F_OK) == 0);
}

// Not the default template instead: the user named a file to print with.
TEST(LabelsCommand, ATemplateFileWithoutATemplateIsRefused) {
  TempDir dir;
  dir.write("ADDRESS.LST", numberedList(1));
  dir.write("none.template", "<Glabels-templates>\n</Glabels-templates>\n");
  CommandResult result = labelsIn(dir, {"--template-file", "none.template", "--to", "out.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "none.template holds no label template")) << result.err;
  EXPECT_FALSE(::access(dir.file("out.prn").c_str(), F_OK) == 0);
}

TEST(LabelsCommand, WithoutTheTemplatePackageSaysWhichToInstall) {
  TempDir dir;
  dir.write("ADDRESS.LST", numberedList(1));
  // Printing and listing both need the templates, so both must end with the same advice instead of
  // an empty sheet or an empty list.
  for (std::vector<std::string> words : {std::vector<std::string>{"--to", "out.prn"}, std::vector<std::string>{"--templates"}}) {
    // The sources point to a directory that was never made, which gives the same result on a
    // machine that has the package.
    CommandResult result = labelsIn(dir, words, {dir.file("none"), "", {}});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(holds(result.err, "install the package glabels-data")) << result.err;
  }
}

TEST(LabelsCommand, ListsTheTemplatesThatHoldATextAddressLabelsFirst) {
  TempDir dir;
  // The fixture directory takes the place of the installed one, so the products and their order
  // are known. LABELS in capitals still finds "Address Labels" and "Mini labels".
  CommandResult result =
      labelsIn(dir, {"--templates", "LABELS"}, {kFixtures + "/installed", "", {}});
  ASSERT_EQ(result.status, 0) << result.err;
  // starts_with checks the order as well as the text: the address labels have to be the very first
  // line.
  EXPECT_TRUE(result.out.starts_with("Acme 100  Address Labels  30 labels a sheet  2.625 x 1 in  US Letter\n"))
      << result.out;
  EXPECT_TRUE(holds(result.out, "Acme L200  Mini labels  21 labels a sheet  63.5 x 38.1 mm  A4\n")) << result.out;
  // The roll cannot take an address, as its refusal above says, so it is not offered in the list
  // either.
  EXPECT_FALSE(holds(result.out, "ROLL"));
}

TEST(LabelsCommand, RenderOfALabelCaptureDrawsEachSheetOnItsPaper) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "N"));
  // Avery L7160 has 21 labels on a sheet, so 25 records need a second one, and the rendered file
  // must have 2 pages.
  dir.write("ADDRESS.LST", numberedList(25));
  ASSERT_EQ(labelsIn(dir, {"--template", "Avery L7160", "--to", "LPT1.PRN"}).status, 0);
  // The render command is given nothing but the capture, so the kind of job and the paper must
  // both be found in it.
  CommandResult rendered = runMarkatCommand(dir.path(), {"render", "LPT1.PRN"});
  ASSERT_EQ(rendered.status, 0) << rendered.err;
  EXPECT_EQ(rendered.err, "wrote LPT1.pdf: 2 pages (0 envelopes, 0 listings, 1 label job)\n");
  std::string info = shellOutput("pdfinfo " + dir.file("LPT1.pdf"));
  // pdfinfo names the paper beside its size in points, which shows that the pages did not fall
  // back to US Letter.
  EXPECT_TRUE(holds(info, "595.276 x 841.89 pts (A4)")) << info;
}

// How much of a band of an image is inked, from 0 to 1: its columns (across) or rows that
// hold ink anywhere in the band, in pixels.
double inkedAcross(const Ink& ink, int left, int top, int right, int bottom, bool across) {
  int lines = 0, inked = 0;
  for (int a = across ? left : top; a < (across ? right : bottom); ++a, ++lines) {
    bool any = false;
    for (int b = across ? top : left; b < (across ? bottom : right) && !any; ++b)
      any = across ? ink.at(a, b) : ink.at(b, a);
    inked += any;
  }
  return lines == 0 ? 0 : static_cast<double>(inked) / lines;
}

// Where a rule of the job is in an image at 300 dpi: inked along its length within 1/100 in
// of it (a half-tone grey inks some of its columns only), clear beyond that on either side;
// where the logical page cuts it off, nothing.
void expectRuleIn(const Ink& ink, const render::Rule& rule, const std::string& which) {
  constexpr double kDpi = 300;
  constexpr int kNear = 3;  // 1/100 in
  const auto px = [](double in) { return static_cast<int>(std::lround(in * kDpi)); };
  const int left = px(std::max(rule.xIn, rule.clipLeftIn));
  const int right = px(std::min(rule.xIn + rule.widthIn, rule.clipRightIn));
  const int top = px(rule.yIn), bottom = px(rule.yIn + rule.heightIn);
  const bool across = rule.widthIn > rule.heightIn;
  const std::string at = which + " rule at " + std::to_string(rule.xIn) + "," + std::to_string(rule.yIn);
  if (right <= left) {
    const int from = px(rule.xIn), to = px(rule.xIn + rule.widthIn);
    EXPECT_LT(inkedAcross(ink, from, top - kNear, to, bottom + kNear, across), 0.05) << at << " past the page";
    return;
  }
  if (across) {
    EXPECT_GT(inkedAcross(ink, left + 2 * kNear, top - kNear, right - 2 * kNear, bottom + kNear, true), 0.4) << at;
    EXPECT_LT(inkedAcross(ink, left + 2 * kNear, top - 3 * kNear, right - 2 * kNear, top - kNear - 1, true), 0.1) << at;
    EXPECT_LT(inkedAcross(ink, left + 2 * kNear, bottom + kNear + 1, right - 2 * kNear, bottom + 3 * kNear, true), 0.1) << at;
  } else {
    EXPECT_GT(inkedAcross(ink, left - kNear, top + 2 * kNear, right + kNear, bottom - 2 * kNear, false), 0.4) << at;
    EXPECT_LT(inkedAcross(ink, left - 3 * kNear, top + 2 * kNear, left - kNear - 1, bottom - 2 * kNear, false), 0.1) << at;
    EXPECT_LT(inkedAcross(ink, right + kNear + 1, top + 2 * kNear, right + 3 * kNear, bottom - 2 * kNear, false), 0.1) << at;
  }
}

// --outline: each label's box as four grey rules, where gpcl6 prints them from the capture
// and where markat render draws them, within 1/100 in; the rule past the printer's logical
// page (the third label's right side, at 8.34 in) is printed by neither. The pdf:
// destination draws the labels' own rounded corners in their place.
TEST(LabelsCommand, OutlinesAreRuledWhereGpcl6RulesThemAndRoundedOnThePdf) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  if (!haveGpcl6()) GTEST_SKIP() << "gpcl6 is not at " << MARKAT_GPCL6;
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "N"));
  dir.write("ADDRESS.LST", numberedList(3));
  ASSERT_EQ(labelsIn(dir, {"--outline", "--to", "out.prn"}).status, 0);
  ASSERT_EQ(labelsIn(dir, {"--outline", "--to", "pdf:out.pdf"}).status, 0);
  ASSERT_EQ(runMarkatCommand(dir.path(), {"render", "--output", "ours.png", "out.prn"}).status, 0);
  shellOutput(std::string(MARKAT_GPCL6) + " -q -sDEVICE=pgmraw -r300 -dNOPAUSE -dBATCH -sOutputFile=" +
              dir.file("gpcl6.pgm") + " " + dir.file("out.prn"));
  shellOutput("pdftoppm -r 300 -gray " + dir.file("out.pdf") + " " + dir.file("pdf"));
  // The rules are half-tone grey on the printer, mid grey on ours.
  const Ink theirs = readPgm(dir.file("gpcl6.pgm"), 250), ours = readPng(dir.file("ours.png"), 250),
            pdf = readPgm(dir.file("pdf-1.pgm"), 250);
  ASSERT_GT(theirs.width, 0);
  ASSERT_EQ(ours.width, theirs.width);

  const std::vector<render::Job> jobs = render::readPcl(dir.read("out.prn"));
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].skipped.empty());
  const std::vector<render::Rule>& rules = jobs[0].pages.at(0).rules;
  ASSERT_EQ(rules.size(), 12u);
  for (const render::Rule& rule : rules) {
    EXPECT_NEAR(rule.grey, 0.5, 1e-9);
    expectRuleIn(theirs, rule, "gpcl6's");
    expectRuleIn(ours, rule, "render's");
  }
  // Avery 5160's first label, 2.625 x 1 in at 0.15625, 0.5 in, its corners rounded by 1/16 in:
  // the corner itself is clear on the pdf, ruled on the printer; the sides are on both.
  const int left = 47, top = 150, right = 47 + 787;
  EXPECT_GT(inkedAcross(theirs, left, top, left + 3, top + 3, true), 0);
  EXPECT_EQ(inkedAcross(pdf, left, top, left + 3, top + 3, true), 0);
  EXPECT_EQ(inkedAcross(pdf, right - 3, top, right, top + 3, true), 0);
  EXPECT_GT(inkedAcross(pdf, left + 30, top - 3, right - 30, top + 3, true), 0.9);
  EXPECT_GT(inkedAcross(pdf, left - 3, top + 30, left + 3, top + 300 - 30, false), 0.9);
}

class LabelsToSocketPrinters : public testing::TestWithParam<SocketPrinterCase> {};

// 1,000 labels with bar codes, about 600,000 bytes: more than the system buffers between
// the two ends take in. Every label of a record reported printed is one the printer got,
// every record is either printed or to go on with, and the sheet to go on from is a fresh one.
TEST_P(LabelsToSocketPrinters, ReportAsPrintedOnlyWhatThePrinterGot) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  const SocketPrinterCase& c = GetParam();
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "Y"));
  dir.write("ADDRESS.LST", numberedList(250));
  TcpPrinter printer(c.manner, c.after);
  QuickSocketPrinter ports(printer.port());
  labels::TemplateSources sources{labels::InstalledTemplateDirectory, "", {}};
  CapturedCommand command(dir.path());
  command.context.templates = &sources;
  command.context.printers = &ports;
  CommandResult result = command.run({"labels", "--copies", "4", "--start", "3"});
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_TRUE(holds(result.err, c.says)) << result.err;
  std::vector<std::string> jobs = printer.waitForJobs(1);
  ASSERT_GE(jobs.size(), 1u);
  const auto labelsOf = [&](long long n) {
    const std::string line = "NAME " + std::to_string(n) + "\x1b";
    std::size_t count = 0;
    for (std::size_t at = jobs[0].find(line); at != std::string::npos; at = jobs[0].find(line, at + 1)) ++count;
    return count;
  };
  if (c.status == 0) {
    for (long long n = 1; n <= 250; ++n) EXPECT_EQ(labelsOf(n), 4u) << "record " << n;
    return;
  }
  const std::string notPrinted = after(result.err, "not printed: ", " ;");
  const std::string goOnWith = after(result.err, "go on with --record ", " ");
  EXPECT_EQ(goOnWith.find('-'), std::string::npos) << "ranges: " << result.err;
  EXPECT_EQ(app::parseRecordSpec(goOnWith, 250), app::parseRecordSpec(notPrinted, 250)) << result.err;
  const std::string start = after(result.err, " --start ", "\n");
  const std::string printed = after(result.err, "printed records ", ";");
  // The sheet held against the fault is the first one only when nothing of it is printed.
  EXPECT_EQ(start, printed.empty() ? "3" : "1") << result.err;
  std::vector<long long> reported;
  if (!printed.empty()) {
    reported = app::parseRecordSpec(printed, 250);
    for (long long n : reported) EXPECT_EQ(labelsOf(n), 4u) << "record " << n << ": " << result.err;
  }
  for (long long n : app::parseRecordSpec(notPrinted, 250)) reported.push_back(n);
  std::vector<long long> all;
  for (long long n = 1; n <= 250; ++n) all.push_back(n);
  EXPECT_EQ(reported, all) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    LabelsCommand, LabelsToSocketPrinters,
    testing::Values(SocketPrinterCase{"NeverReads", TcpManner::NeverReads, 0, 1, "stopped taking data"},
                    SocketPrinterCase{"HangsUpAfter10000Bytes", TcpManner::HangsUp, 10000, 1, "printer fault on sheet"},
                    SocketPrinterCase{"ResetsAfter100000Bytes", TcpManner::Resets, 100000, 1, "may have come out"},
                    SocketPrinterCase{"KeepsTalking", TcpManner::KeepsTalking, 0, 0,
                                      "printed 1000 labels on 34 sheets (Avery 5160, starting at label 3) to LPT1: "
                                      "(socket:127.0.0.1:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelsCommand, AJobThatFailsAsItIsHandedOverCountsNothingAsPrinted) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  TempDir dir;
  dir.write("ADDRESS.LST", numberedList(40));
  CommandResult result = labelsIn(dir, {"--start", "5", "--to", "missing/dir/out.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "the print job failed as it was handed over: missing/dir/out.prn")) << result.err;
  std::string each = "1";
  for (int n = 2; n <= 40; ++n) each += "," + std::to_string(n);
  EXPECT_TRUE(holds(result.err, "no label counts as printed; not printed: 1-40; go on with --record " + each + " --start 5\n"))
      << result.err;
}

// The Intelligent Mail barcode of MARKAT.IMB: each label and copy that has room takes the
// next serial, stored before the job goes out; a label too narrow for its 2.9 in is told
// and takes none; a field missing is told once and the labels print without bar codes.
TEST(LabelsCommand, TheIntelligentMailBarcodeTakesASerialALabelWhereItFits) {
  if (!installed()) GTEST_SKIP() << labels::TemplatePackage << " is not installed";
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "Y"));
  dir.write("ADDRESS.LST", numberedList(2));
  const std::string imb = "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=";
  dir.write("MARKAT.IMB", imb + "000000041\n");
  const auto barsOf = [&](const std::string& capture) {
    std::size_t bars = 0;
    for (const render::Job& job : render::readPcl(dir.read(capture)))
      for (const render::Page& page : job.pages)
        for (const render::RasterRect& r : page.rasters) bars += r.dotsPerInch == 300 && r.dotY == 0;
    return bars;
  };

  // Avery 5163: 4 x 2 in.
  CommandResult wide = labelsIn(dir, {"--template", "Avery 5163", "--copies", "2", "--to", "wide.prn"});
  ASSERT_EQ(wide.status, 0) << wide.err;
  EXPECT_EQ(dir.read("MARKAT.IMB"), imb + "000000045\n");
  EXPECT_FALSE(holds(wide.err, "without its bar code")) << wide.err;
  EXPECT_GE(barsOf("wide.prn"), 4u * 30);  // the full bars and ascenders of four codes start in the top row

  CommandResult narrow = labelsIn(dir, {"--to", "narrow.prn"});
  ASSERT_EQ(narrow.status, 0) << narrow.err;
  EXPECT_TRUE(holds(narrow.err, "record 1: printed without its bar code (the label is too narrow for it)\n"))
      << narrow.err;
  EXPECT_EQ(dir.read("MARKAT.IMB"), imb + "000000045\n");
  EXPECT_EQ(barsOf("narrow.prn"), 0u);

  dir.write("MARKAT.IMB", "kind=imb\nbarcode-id=00\nservice-type=270\nserial=000000041\n");
  CommandResult missing = labelsIn(dir, {"--template", "Avery 5163", "--to", "missing.prn"});
  ASSERT_EQ(missing.status, 0) << missing.err;
  EXPECT_TRUE(holds(missing.err, "mailer-id")) << missing.err;
  EXPECT_EQ(missing.err.find("no bar code"), missing.err.rfind("no bar code")) << missing.err;
  EXPECT_EQ(barsOf("missing.prn"), 0u);
}

// A sheet on a paper no PCL printer can be told of goes to the rendered destinations,
// drawn on its own paper.
TEST(LabelsCommand, ASheetOnAPaperOfItsOwnIsRenderedOnIt) {
  TempDir dir;
  dir.write("MARKAT.CFG", settingsWith("C", "N"));
  dir.write("ADDRESS.LST", numberedList(3));
  const std::vector<std::string> words{"--template-file", kFixtures + "/installed/fixture-templates.xml",
                                       "--template", "Acme Big 300", "--to"};
  std::vector<std::string> toPdf = words;
  toPdf.push_back("pdf:big.pdf");
  CommandResult result = labelsIn(dir, toPdf, {kFixtures + "/installed", "", {}});
  ASSERT_EQ(result.status, 0) << result.err;
  // 40 pc by 20 cm, in whole decipoints as the job tells the paper.
  std::string info = shellOutput("pdfinfo " + dir.file("big.pdf"));
  EXPECT_TRUE(holds(info, "480 x 566.9 pts")) << info;
  std::vector<Word> lines = linesOf(pdfWords(dir.file("big.pdf")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().text, "NAME 1");
}

}  // namespace
}  // namespace markat::test

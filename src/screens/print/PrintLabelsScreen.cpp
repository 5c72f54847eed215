/*
 * Runs the label printing screen as a loop that redraws everything, waits for one key and carries
 * out its command. A session object carries the loaded templates, the chosen sheet, the start
 * label and the order from one command to the next. Template and order are also written to the
 * ports file as soon as they change, and are read back when the screen opens. Printing collects
 * the undeleted records, sorts them, plans the labels, numbers their bar codes and only then
 * writes to the port.
 */
#include "screens/print/PrintLabelsScreen.h"

#include <string>
#include <vector>

#include "frame/Colours.h"
#include "frame/Help.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "frame/ShadedField.h"
#include "model/labels/LabelJob.h"
#include "model/labels/LabelNotesSummary.h"
#include "model/labels/LabelOrder.h"
#include "model/labels/TemplateCatalogue.h"
#include "model/labels/TemplateFiles.h"
#include "model/settings/PortDestination.h"
#include "model/settings/PortsFile.h"
#include "model/text/Blanks.h"
#include "platform/Cp437.h"
#include "screens/print/PrintJob.h"

namespace markat::print {
namespace {

namespace Colour = app::Colour;

// Each match shown is picked with a single digit key, 1 to 9, and the three by three grid in
// chooseTemplate is full at nine.
constexpr int kShownMatches = 9;
constexpr int kFieldWidth = 30;

// The letter is drawn bright in column 25 and the rest follows from column 26, so "T" and
// "emplate" read as one word.
struct MenuLine {
  const char* letter;
  const char* rest;
};

constexpr MenuLine kMenu[] = {
    {"T", "emplate: choose another"},           {"S", "tart at another label"},
    {"O", "rder: list, name or ZIP"},           {"P", "rint the labels of "},
    {"X", "it to Main Menu"},
};

// What the screen works with while it is open.
struct LabelsSession {
  // The sheet is a bare pointer found by searching these templates, so they are kept for as long
  // as the sheet is in use.
  labels::TemplateLoading loading;
  const labels::LabelTemplate* sheet = nullptr;  // nullptr: the named template is not there or unusable
  std::string name;                              // as the ports file keeps it
  std::string unusable;                          // why the named template cannot take an address
  // Counted from 1. It is not written to the ports file, so it starts again at 1 each time the
  // screen opens.
  int start = 1;
  labels::LabelOrder order = labels::LabelOrder::List;
};

std::string orderText(labels::LabelOrder order) {
  return order == labels::LabelOrder::Zip ? "ZIP" : std::string(labels::labelOrderWord(order));
}

// The order of the tests matters: an unusable template also has a null sheet, so its reason is
// looked at before the plain "not a template" answer. The sheet is dereferenced only once both
// cases are gone.
std::string templateText(const LabelsSession& session) {
  if (!session.loading.installedFound) return "none: install the package " + std::string(labels::TemplatePackage);
  if (!session.sheet && !session.unusable.empty()) return session.name + " cannot take an address (P tells why)";
  if (!session.sheet) return session.name + " is not a template here";
  const labels::LabelTemplate& t = *session.sheet;
  std::string text = labels::templateName(t) + ", " + t.description + ", " + std::to_string(labels::labelsPerSheet(t)) +
                     " a sheet, " + labels::paperText(t.paper);
  // The text starts in column 30, so 80 - 30 + 1 = 51 characters fill columns 30 to 80.
  return text.substr(0, 80 - 30 + 1);  // to the last column
}

// Clearing rows 6 to 25 on every pass also wipes the prompts, matches and messages that the last
// command left on rows 20 to 24.
void draw(app::RunState& state, const LabelsSession& session) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::Normal);
  s.clearRows(6, 25);
  app::StatusLine(state);
  app::put(s, 8, 35, Colour::Title, "PRINT LABELS");
  app::put(s, 10, 20, Colour::Title, "Template: ");
  app::put(s, 10, 30, Colour::Label, templateText(session));
  app::put(s, 11, 20, Colour::Title, "Start at label: ");
  app::put(s, 11, 36, Colour::Label, std::to_string(session.start));
  app::put(s, 12, 20, Colour::Title, "Order: ");
  app::put(s, 12, 27, Colour::Label, orderText(session.order));
  int row = 14;
  for (const MenuLine& line : kMenu) {
    app::put(s, row, 25, Colour::Bright, line.letter);
    std::string rest = line.rest;
    if (*line.letter == 'P') rest += platform::toUtf8(state.database.fileName());
    app::put(s, row++, 26, Colour::Title, rest);
  }
}

LabelsSession openSession(app::RunState& state) {
  LabelsSession session;
  labels::TemplateSources sources;
  sources.userDirectory = labels::userTemplateDirectory();
  session.loading = labels::loadTemplates(sources);
  app::PortsFile ports = app::readPortsFile(state.files).ports;
  // With no paper named in the ports file this is false, and the default is the one for paper
  // other than A4.
  const bool a4 = ports.paper && ports.paper->name == "a4";
  session.name = ports.labels.empty() ? labels::defaultTemplateName(a4) : ports.labels;
  session.sheet = labels::findTemplate(session.loading.database, session.name);
  // An unusable template is treated as no sheet, so the commands need to test only the pointer.
  // The name and the reason stay for the screen to show.
  if (session.sheet && !session.sheet->unusable.empty()) {
    session.unusable = session.sheet->unusable;
    session.sheet = nullptr;
  }
  // A missing or unknown order word falls back to the order of the list.
  session.order = labels::labelOrderOf(ports.labelOrder).value_or(labels::LabelOrder::List);
  return session;
}

// The choices kept in the ports file, every other line of it as it was.
void keep(app::RunState& state, const LabelsSession& session) {
  // Read again just before writing, so other settings changed since the screen opened are not
  // overwritten with old values.
  app::PortsFile ports = app::readPortsFile(state.files).ports;
  ports.labels = session.name;
  ports.labelOrder = std::string(labels::labelOrderWord(session.order));
  app::writePortsFile(state.files, ports);
}

void chooseTemplate(app::RunState& state, LabelsSession& session) {
  platform::Screen& s = state.screen;
  app::put(s, 20, 1, Colour::Title, "Brand, part or description: ");
  s.setColour(Colour::Bright);
  s.writeAt(20, 29, std::string(kFieldWidth, db::DarkShade));
  std::string text(app::trimmedBlanks(db::readShadedField(state, 20, 29)));
  s.showCursor(false);
  std::vector<const labels::LabelTemplate*> found =
      labels::matchingTemplates(session.loading.database, platform::toUtf8(text));
  if (found.empty()) {
    s.bell();
    return;
  }
  s.setColour(Colour::Normal);
  s.clearRows(21, 24);
  // Three columns of three on rows 21 to 23; row 24 says how many more there are.
  for (int i = 0; i < kShownMatches && i < static_cast<int>(found.size()); ++i) {
    std::string entry = std::to_string(i + 1) + " " + labels::templateName(*found[static_cast<std::size_t>(i)]);
    // Filled row by row down each column: the fifth match, i = 4, goes to row 22, column 28.
    // Cutting at 26 characters leaves a blank before the next column, 27 further on.
    app::put(s, 21 + i % 3, 1 + (i / 3) * 27, Colour::Label, entry.substr(0, 26));
  }
  if (found.size() > kShownMatches)
    app::put(s, 24, 1, Colour::Title,
             std::to_string(found.size() - kShownMatches) + " more: type more of the name");
  std::uint8_t key = app::MenuKey(state.keyboard);
  // Key '3' becomes index 2. Any other key becomes found.size(), which the next test refuses, as
  // it does '5' when only two matches are shown; the session then stays as it was.
  std::size_t chosen = key >= '1' && key <= '9' ? static_cast<std::size_t>(key - '1') : found.size();
  if (chosen >= found.size() || chosen >= kShownMatches) return;
  session.sheet = found[chosen];
  session.name = labels::templateName(*session.sheet);
  // The old start may lie beyond the last label of the new sheet, so it goes back to 1.
  session.start = 1;
  keep(state, session);
}

void chooseStart(app::RunState& state, LabelsSession& session) {
  if (!session.sheet) return;
  platform::Screen& s = state.screen;
  const int most = labels::labelsPerSheet(*session.sheet);
  app::put(s, 20, 1, Colour::Title, "Start at label (1 to " + std::to_string(most) + "): ");
  // The field moves right with the digits of the limit: a sheet of 30 labels puts it in column 26.
  const int col = 24 + static_cast<int>(std::to_string(most).size());
  s.setColour(Colour::Bright);
  s.writeAt(20, col, std::string(4, db::DarkShade));
  std::string text(app::trimmedBlanks(db::readShadedField(state, 20, col)));
  s.showCursor(false);
  int value = 0;
  // Four digits at most keep the value at or below 9999, so the sum cannot overflow. A single
  // other character makes the whole entry invalid: "12a" is refused, not read as 12, while "0012"
  // is taken as 12.
  bool digits = !text.empty() && text.size() <= 4;
  for (char c : text) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) value = value * 10 + (c - '0');
  }
  if (!digits || value < 1 || value > most) {
    s.bell();
    return;
  }
  session.start = value;
}

// Whether the port the settings name draws its jobs itself (pdf:, png:, print:), and so
// takes a sheet on a paper no PCL printer can be told of.
bool portRendersJobs(app::RunState& state) {
  const int port = app::portOfName(state.settings.printerPort);
  // Port 0 stands for a name that gives no port, and it must not reach the destination lookup.
  return port != 0 && app::isRenderingDestination(state.printers.destination(port));
}

// Refusals come first, each with the bell and a wait for a key, before a sheet is asked for or the
// port is opened. After that the order is fixed: the plan tells how many serials are needed, the
// serials go into the plan, and the plan is written out.
void printLabels(app::RunState& state, LabelsSession& session) {
  platform::Screen& s = state.screen;
  // The port is asked about only when the paper has no PCL code; a sheet with such a code may go
  // to any port.
  const bool pclPaper = session.sheet && labels::pclPaperCode(session.sheet->paper);
  if (!session.sheet || (!pclPaper && !portRendersJobs(state))) {
    s.bell();
    if (!session.sheet && !session.unusable.empty()) {
      app::put(s, 20, 1, Colour::Title, (session.name + " cannot take an address:").substr(0, platform::ScreenCols));
      app::put(s, 21, 1, Colour::Title, (session.unusable + " (T chooses another).").substr(0, platform::ScreenCols));
    }
    if (session.sheet) {
      const std::string paper =
          "Its paper, " + labels::paperText(session.sheet->paper) + ", is not one a PCL printer takes (only US Letter, A4, Legal):";
      app::put(s, 20, 1, Colour::Title, paper.substr(0, platform::ScreenCols));
      app::put(s, 21, 1, Colour::Title, "send it to a pdf:, png: or print: port (Configure, Select Printer Port).");
    }
    state.keyboard.nextKey();
    return;
  }
  const long long count = state.database.recordCount();
  // Deleted records stay in this vector so that record n is always at index n - 1, while numbers
  // lists only those to print. With three records and the second deleted, records has three
  // entries and numbers holds 1 and 3.
  std::vector<db::AddressRecord> records;
  std::vector<long long> numbers;
  records.reserve(static_cast<std::size_t>(count));
  for (long long n = 1; n <= count; ++n) {
    records.push_back(state.database.readRecord(n));
    if (!db::isDeletedRecord(records.back())) numbers.push_back(n);
  }
  // A sheet is not asked for when nothing would go on it.
  if (numbers.empty()) {
    s.bell();
    app::put(s, 20, 1, Colour::Title, "No record of " + platform::toUtf8(state.database.fileName()) + " to print.");
    state.keyboard.nextKey();
    return;
  }
  numbers = labels::inLabelOrder(std::move(numbers), records, session.order);

  app::put(s, 20, 1, Colour::Title,
           "Insert a sheet of " + labels::templateName(*session.sheet) + " labels, then press any key, or Q");
  if (auto notice = barcodeNotice(state)) app::put(s, 21, 1, Colour::Title, notice->substr(0, platform::ScreenCols));
  std::uint8_t key = app::MenuKey(state.keyboard);
  // Leaving here takes no serial and never opens the port.
  if (key == 'Q') return;
  std::unique_ptr<PortSink> job = openPrintJob(state);
  app::put(s, 22, 20, Colour::Wait, "PRINTING . . . . . PLEASE WAIT A MOMENT");

  labels::LabelJobOptions options{labels::labelFontOf(state.settings.fontCode), state.settings.pc8SymbolSet};
  const bool barCodesOn = app::isOn(state.settings.printBarCode);
  const app::ImbSettings barcodeSettings = app::readImbSettings(state.files).settings;
  // The chosen start label goes into the plan, so the labels already used on the first sheet are
  // passed over. Planning comes before numbering because imbLabelCount needs the finished plan.
  labels::LabelPlan plan = labels::planLabels(*session.sheet, labels::addressesOf(numbers, records), 1, session.start,
                                              options.font, labels::labelBarcode(barCodesOn, barcodeSettings));
  // The serials of the labels that carry one, stored before the first byte goes out.
  labels::numberBarcodes(plan, startJobBarcodes(state.files, barcodeSettings, barCodesOn, labels::imbLabelCount(plan)));
  const StepBoundary boundary = hotKeyBoundary(state);
  // A hot key may abandon the labels between sheets.
  labels::writeLabelJob(plan, *session.sheet, options, *job, [&](int) { boundary(); });
  // What the command tells of each record, the screen tells in one line.
  const std::string summary = labels::labelNotesSummary(plan.notes, platform::ScreenCols - 4);
  // An empty summary is left out, as it would otherwise hold a blank row 23 for the length of a
  // note.
  finishPrintJob(state, *job, summary.empty() ? std::vector<std::string>{} : std::vector<std::string>{summary});
}

const app::HelpPage kHelpPage{"PRINT LABELS",
                              "Print the current list on a sheet of address labels, one label a record.",
                              {{"T", "choose another template by brand, part or description"},
                               {"S", "start at another label of a partly used sheet"},
                               {"O", "the order: list, name or ZIP"},
                               {"P", "print the labels"},
                               {"X", "back to the main menu"}}};

}  // namespace

void PrintLabelsScreen(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  LabelsSession session = openSession(state);
  for (;;) {
    draw(state, session);
    switch (app::MenuKey(state.keyboard)) {
      case 'T': chooseTemplate(state, session); break;
      case 'S': chooseStart(state, session); break;
      case 'O':
        // Each press moves one step round the circle: list, name, ZIP, then list again.
        session.order = session.order == labels::LabelOrder::List   ? labels::LabelOrder::Name
                        : session.order == labels::LabelOrder::Name ? labels::LabelOrder::Zip
                                                                    : labels::LabelOrder::List;
        keep(state, session);
        break;
      case 'P': printLabels(state, session); break;
      // Nothing is left to save here, since T and O have already written their choices.
      case 'X': state.screen.setColour(Colour::Normal); return;
      default: break;
    }
  }
}

}  // namespace markat::print

/*
 * Prints an envelope from an address typed straight onto the envelope picture, without storing a
 * record. The address lines are read one after another, then the attention line, and the loading
 * instructions decide whether to print. The envelope is built once for the fit warning and again
 * for the print, both times from the same typed lines.
 */
#include "screens/print/QuickPrint.h"

#include <string>

#include "platform/Cp437.h"
#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "platform/Screen.h"
#include "model/print/EnvelopeEngine.h"
#include "model/print/ReturnAddressFile.h"
#include "screens/print/AttentionPrompt.h"
#include "screens/print/EnvelopePreview.h"
#include "screens/print/LoadingInstructions.h"
#include "screens/print/PrintJob.h"

namespace markat::print {
namespace {

constexpr int FieldColumn = 40;
constexpr int FieldWidth = 30;
// The address takes rows 12 to 16, level with the address that printEnvelopeFromRecord draws.
constexpr int FirstFieldRow = 12;

}  // namespace

const app::HelpPage kHelpPage{
    "QUICK PRINT AN ENVELOPE",
    "Type an address and print its envelope at once; nothing is stored.",
    app::withLineEditing({{"Enter", "ends a line, or skips it"},
                          {"Q", "at the loading instructions: do not print"},
                          {"other key", "at the loading instructions: print"}})};

void quickPrintEnvelope(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& s = state.screen;
  std::string attentionText;

  app::drawScreenFrame(state);
  app::put(s, 21, 28, app::Colour::Title, "QUICK PRINT AN ENVELOPE");
  app::put(s, 22, 13, app::Colour::Normal, std::string(54, '-'));
  app::put(s, 23, 13, app::Colour::Title, "Press ENTER at the end of each line or to skip a line.");

  drawEnvelopePreview(state);
  s.setColour(app::Colour::Envelope);
  for (int row = FirstFieldRow; row < FirstFieldRow + 5; ++row) s.writeAt(row, FieldColumn, std::string(FieldWidth, '_'));

  AddressLines lines;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int row = FirstFieldRow + static_cast<int>(n);
    s.writeAt(row, FieldColumn, std::string(FieldWidth, platform::glyph::DarkShade));  // the field being typed
    s.locate(row, FieldColumn);
    s.showCursor(true);
    // Enter alone leaves this line empty and moves on to the next; there is no way back to an
    // earlier line in this loop.
    lines[n] = state.keyboard.readLine();
    s.showCursor(false);
    // Blanks the whole field first, or shaded cells would remain to the right of a short line.
    s.writeAt(row, FieldColumn, std::string(FieldWidth, ' '));
    // A long line is shown to the end of its row only, so it cannot run over the rows
    // below; it is printed whole.
    s.writeAt(row, FieldColumn, lines[n].substr(0, platform::ScreenCols - FieldColumn + 1));
  }

  s.setColour(app::Colour::Normal);
  // Removes the title and the typing hint, since the attention prompt writes on rows 21 and 22 and
  // would leave the hint on row 23.
  s.clearRows(21, 23);
  attentionText = promptAttentionLine(state, LoadingVariant::QuickPrint);
  // The return address is read afresh for the envelope that prints.
  const auto envelope = [&] { return forTypedLines(lines, state.settings, loadReturnAddress(state.files), attentionText); };
  // On Q nothing has been sent and no bar code taken; the typed lines are lost when the function
  // returns.
  if (!showLoadingInstructions(state, LoadingVariant::QuickPrint, envelope())) return;

  std::unique_ptr<PortSink> job = openPrintJob(state);
  EnvelopeJob printed = envelope();
  giveBarcode(state, printed);
  printEnvelope(printed, *job, hotKeyBoundary(state));
  finishPrintJob(state, *job);
}

}  // namespace markat::print

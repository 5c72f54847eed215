/*
 * Takes one stored record from envelope picture to printout. The record is drawn on the picture,
 * the attention line is asked for, and the loading instructions either end the command or let it
 * go on. Only after that key does the job get its bar code, the port open and the envelope go out.
 */
#include "screens/print/PrintFromRecord.h"

#include <string>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "model/print/EnvelopeEngine.h"
#include "model/print/ReturnAddressFile.h"
#include "screens/print/AttentionPrompt.h"
#include "screens/print/EnvelopePreview.h"
#include "screens/print/LoadingInstructions.h"
#include "screens/print/PrintJob.h"

namespace markat::print {

const app::HelpPage kHelpPage{
    "PRINT AN ENVELOPE",
    "Print the envelope of this record: an attention line if you want one, then load the envelope.",
    app::withLineEditing({{"Enter", "ends the attention line; Enter alone prints none"},
                          {"Q", "at the loading instructions: do not print"},
                          {"other key", "at the loading instructions: print"}})};

void printEnvelopeFromRecord(app::RunState& state, const db::AddressRecord& record) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& s = state.screen;
  std::string attentionText;

  app::drawScreenFrame(state);
  app::put(s, 5, 22, app::Colour::Title, "THIS ENVELOPE IS ABOUT TO BE PRINTED");

  drawEnvelopePreview(state);
  s.setColour(app::Colour::Envelope);
  for (int k = 1; k <= db::LinesPerRecord; ++k) s.writeAt(11 + k, 40, record.line(k));

  attentionText = promptAttentionLine(state, LoadingVariant::DatabasePrint);
  // Built afresh on each call from the settings and the return address file, so the printed job
  // follows them as they stand after the key, not as they stood when the fit was measured.
  const auto envelope = [&] {
    return forStoredRecord(record, state.settings, loadReturnAddress(state.files), attentionText);
  };
  if (!showLoadingInstructions(state, LoadingVariant::DatabasePrint, envelope())) return;
  EnvelopeJob printed = envelope();
  // Placed after the abort test, so a print given up with Q uses no serial.
  giveBarcode(state, printed);
  // The printer is taken only now: a network printer is not held while the user types.
  std::unique_ptr<PortSink> job = openPrintJob(state);
  printEnvelope(printed, *job, hotKeyBoundary(state));
  finishPrintJob(state, *job);
}

}  // namespace markat::print

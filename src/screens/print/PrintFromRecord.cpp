#include "screens/print/PrintFromRecord.h"

#include <string>

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "screens/print/AttentionPrompt.h"
#include "model/print/EnvelopeEngine.h"
#include "screens/print/EnvelopePreview.h"
#include "screens/print/LoadingInstructions.h"

namespace markat::print {

void printEnvelopeFromRecord(app::RunState& state) {
  platform::Screen& s = state.screen;
  // Opened before anything is drawn, so a printer that is off is reported at once.
  std::unique_ptr<PrinterStream> stream = openPrinterStream(state);
  std::string attentionText;

  app::drawScreenFrame(state);
  app::put(s, 5, 22, app::Colour::Title, "THIS ENVELOPE IS ABOUT TO BE PRINTED");

  drawEnvelopePreview(state);
  AddressLines lines;
  s.setColour(app::Colour::Envelope);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    lines[n] = state.currentRecord.line(static_cast<int>(n) + 1);
    s.writeAt(12 + static_cast<int>(n), 40, lines[n]);
  }

  attentionText = promptAttentionLine(state, LoadingVariant::DatabasePrint);
  if (!showLoadingInstructions(state, LoadingVariant::DatabasePrint)) {
    stream->close();  // nothing was sent: no job is handed over
    return;
  }
  printEnvelope(state, *stream, lines, attentionText, AddressSource::Record);
}

}  // namespace markat::print

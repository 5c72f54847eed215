#include "screens/print/EnvelopePreview.h"

#include "frame/Colours.h"
#include "model/print/ReturnAddressFile.h"

namespace markat::print {

void drawEnvelopePreview(app::RunState& state) {
  platform::Screen& s = state.screen;
  s.setColour(app::Colour::Envelope);
  s.clearRows(6, 18);
  s.setColour(app::Colour::Stamp);
  for (int row = 7; row <= 9; ++row) s.writeAt(row, 72, "      ");
  s.setColour(app::Colour::Envelope);
  if (!app::isOn(state.settings.printReturnAddress)) return;
  // The file, not a copy in memory, is what the envelope will carry.
  const db::AddressRecord returnAddress = loadReturnAddress(state.files);
  for (int k = 1; k <= db::LinesPerRecord; ++k) s.writeAt(5 + k, 1, " " + returnAddress.line(k));
}

}  // namespace markat::print

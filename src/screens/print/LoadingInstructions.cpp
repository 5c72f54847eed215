#include "screens/print/LoadingInstructions.h"

#include <algorithm>
#include <array>
#include <string>

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "model/render/EnvelopeFit.h"
#include "screens/print/PrintJob.h"

namespace markat::print {
namespace {

constexpr int BoxColumn = 10;
constexpr int BoxInnerWidth = 60;
constexpr int TextColumn = 12;

struct Instructions {
  LoadingVariant variant;
  std::array<const char*, 4> lines;  // rows 19 to 22
};

constexpr Instructions kInstructions[] = {
    {LoadingVariant::QuickPrint,
     {"Please insert envelope into printer face down,",
      "snug against the rollers, and press the two LOAD keys on",
      "the upper left corner of the control panel.",
      "Then, press any key to continue, or Q to abort."}},
    {LoadingVariant::DatabasePrint,
     {"Please insert envelope into printer face down,",
      "snug against the rollers, and load the envelope into the",
      "printer.",
      "Then, press any key to print envelope, or Q to abort."}},
};

}  // namespace

bool showLoadingInstructions(app::RunState& state, LoadingVariant variant, const EnvelopeJob& envelope) {
  platform::Screen& s = state.screen;
  app::drawDoubleBox(s, 18, BoxColumn, 23, BoxColumn + BoxInnerWidth + 1, app::Colour::BoxFrame);
  for (const Instructions& entry : kInstructions) {
    if (entry.variant != variant) continue;
    for (int i = 0; i < 4; ++i) app::put(s, 19 + i, TextColumn, app::Colour::Bright, entry.lines[i]);
  }
  // One message on the bottom edge: a fault of the settings first, else one that the
  // envelope would not fit.
  if (auto notice = barcodeNotice(state)) {
    app::put(s, 23, TextColumn, app::Colour::Notice, " " + *notice + " ");
  } else if (const auto warning = render::envelopeFitWarning(withNextBarcode(state, envelope), state.envelope)) {
    s.setColour(app::Colour::Normal);
    s.clearRows(23, 23);
    // Moved left as far as it needs to be read whole.
    const int length = static_cast<int>(std::min<std::size_t>(warning->size(), platform::ScreenCols));
    app::put(s, 23, std::min(BoxColumn, platform::ScreenCols - length + 1), app::Colour::Bright,
             warning->substr(0, static_cast<std::size_t>(length)));
  }
  s.setColour(app::Colour::Normal);
  // A wait for any key: a key without a character prints too; only Q aborts.
  const platform::Key key = state.keyboard.nextKey();
  return key.ch != 'Q' && key.ch != 'q';
}

}  // namespace markat::print

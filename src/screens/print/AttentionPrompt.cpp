/*
 * Asks for the attention line on the envelope picture, showing the cursor only while the user
 * types, and returns the text to the print command.
 */
#include "screens/print/AttentionPrompt.h"

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"

namespace markat::print {

std::string promptAttentionLine(app::RunState& state, LoadingVariant variant) {
  platform::Screen& s = state.screen;
  const platform::ColourPair promptColour =
      variant == LoadingVariant::QuickPrint ? app::Colour::Title : app::Colour::Normal;
  app::put(s, 21, 20, app::Colour::Bright, "OPTIONAL: ");
  s.setColour(promptColour);
  s.write("Enter 'Attention:' line.");
  app::put(s, 22, 20, promptColour, "          If none desired, press ENTER.");

  app::put(s, 17, 2, app::Colour::Envelope, "ATTN: ");
  s.showCursor(true);
  std::string text = state.keyboard.readLine();
  s.showCursor(false);
  // Six blanks cover the six characters of the label, so an envelope without the line shows none.
  if (text.empty()) app::put(s, 17, 2, app::Colour::Envelope, "      ");
  return text;
}

}  // namespace markat::print

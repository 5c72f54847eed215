#pragma once
// The colours of the screens, named by what they are used for.
#include "platform/Screen.h"

namespace markat::app::Colour {

using platform::ColourPair;

inline constexpr ColourPair Normal{7, 0};        // text, prompts, the rest of a menu item
inline constexpr ColourPair Bright{15, 0};       // the letter to press, entered data
inline constexpr ColourPair Title{11, 0};        // screen titles and instruction lines
inline constexpr ColourPair Label{14, 0};        // record numbers, the file-name field
inline constexpr ColourPair BoxFrame{4, 0};      // frames of message boxes
inline constexpr ColourPair Wait{31, 0};         // blinking: waiting for the user or printer
inline constexpr ColourPair RedBar{4, 0};        // full blocks of the banner and status line
inline constexpr ColourPair BannerText{15, 4};
inline constexpr ColourPair BannerVersion{7, 4};
inline constexpr ColourPair Separator{0, 4};
inline constexpr ColourPair BannerYellow{14, 4};
inline constexpr ColourPair MenuBox{7, 1};       // main-menu box frame and text
inline constexpr ColourPair MenuKeyLetter{15, 1};
inline constexpr ColourPair Envelope{0, 7};      // envelope pictures
inline constexpr ColourPair Stamp{0, 1};
inline constexpr ColourPair RedOnWhite{4, 7};    // the no-match box
inline constexpr ColourPair Notice{14, 4};       // yellow on red notes

}  // namespace markat::app::Colour

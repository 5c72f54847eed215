#pragma once
// Letters as a reader compares them: case and accents set aside, so that "muller" finds
// "Müller" and "strasse" "Straße". Over code page 437 text.
#include <string>
#include <string_view>

namespace markat::app {

// The text with a to z in upper case, each accented letter of code page 437 as its base
// letter in upper case (É as E, ñ as N), ß as SS and æ as AE; every other byte as it is.
std::string foldedLetters(std::string_view cp437);

}  // namespace markat::app

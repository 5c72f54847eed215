#pragma once
// The eight printer fonts and the commands that select them.
#include <string>
#include <string_view>

namespace markat::print {

struct FontEntry {
  char code;
  const char* menuLabel;             // as the font menu shows it, before its dot leader
  const char* addressFontText;       // sent after ESC "&l0L" ESC
  const char* smallReturnAddressText;
};

// In menu order.
inline constexpr FontEntry FontTable[] = {
    {'C', "Courier Internal ", "(su0p10h12vsb3t2Q", "(s16.67H"},
    {'T', "Times Roman (Cartridge)", "(su1p12vsb5t2Q", "(s8V"},
    {'P', "Presentations (Cartridge)", "(su1p14vsb11t2Q", "(s9V"},
    {'H', "Helvetica (Cartridge)", "(su1p12vsb4t2Q", "(s10V"},
    {'L', "Letter Gothic (Cartridge)", "(su0p12h12vsb6t2Q", "(s24h12V"},
    {'R', "Prestige (Cartridge)", "(su0p12h10vsb8t2Q", "(s24H"},
    {'I', "CG Times (DJ500 only)", "(su1p12vsb4101t2Q", "(s8V"},
    {'G', "Letter Gothic (DJ500 only)", "(su0p12h12vsb6t2Q", "(s24h12V"},
};

// The row of a font code, compared exactly (a lower-case code matches nothing).
const FontEntry* findFont(std::string_view fontCode);

// ESC "&l0L" ESC and the address-font text; empty for a code not in the table.
std::string buildAddressFontEscape(std::string_view fontCode);

// ESC "&l0L" ESC and the small return-address text; empty for a code not in the table.
std::string smallReturnAddressEscape(std::string_view fontCode);

}  // namespace markat::print

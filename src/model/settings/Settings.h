#pragma once
// The user's settings and their file "MARKAT.CFG": eight CR LF lines.
#include <string>
#include <string_view>

#include "model/text/AsciiCase.h"

namespace markat::app {

inline constexpr const char* ConfigFile = "MARKAT.CFG";

struct Settings {
  std::string databaseName = "ADDRESS.LST";
  std::string printReturnAddress = "Y";
  std::string printerPort = "LPT1:";
  std::string fontCode = "C";
  std::string returnAddressSize = "R";
  std::string leftMargin = "4.0";
  std::string topMargin = "2.2";
  std::string printBarCode = "Y";
  bool pc8SymbolSet = false;  // from the command line, never stored
};

// Settings from the bytes of the file. An empty file gives the defaults; the five- and
// seven-line layouts (and any shorter file) take the defaults for what is missing.
Settings parseSettings(std::string_view bytes);

// The file's bytes for the settings: the database name upper-cased, the rest as held.
std::string settingsFileBytes(const Settings& settings);

// True when a switch setting is on: exactly "Y".
inline bool isOn(const std::string& switchSetting) { return switchSetting == "Y"; }

// The numeric value of a margin text: its leading decimal number, 0 when it has none.
double marginValue(const std::string& text);

// A number in the "##.#" format: four characters, rounded to one decimal.
std::string formatMargin(double value);

}  // namespace markat::app

#pragma once
// The user's settings and their file "MARKAT.CFG": eight CR LF lines.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/text/AsciiCase.h"

namespace markat::app {

inline constexpr const char* ConfigFile = "MARKAT.CFG";
inline constexpr const char* DefaultListFile = "ADDRESS.LST";
// A line of the file longer than this is cut to it on loading.
inline constexpr std::size_t MaxSettingLength = 255;

struct Settings {
  std::string databaseName = DefaultListFile;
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
// seven-line layouts (and any shorter file) take the defaults for what is missing. Each
// value is cut to MaxSettingLength bytes.
Settings parseSettings(std::string_view bytes);

// The bytes of a value as the status line may show them: a control byte becomes a
// visible stand-in, so that it never reaches the terminal.
std::string visibleText(std::string_view value);

// The file's bytes for the settings: the database name upper-cased, the rest as held.
std::string settingsFileBytes(const Settings& settings);

// True when a switch setting is on: exactly "Y".
inline bool isOn(const std::string& switchSetting) { return switchSetting == "Y"; }

// The numeric value of a margin text: its leading decimal number, 0 when it has none.
double marginValue(const std::string& text);

// A number in the "##.#" format: four characters, rounded to one decimal.
std::string formatMargin(double value);

}  // namespace markat::app

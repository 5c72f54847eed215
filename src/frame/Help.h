#pragma once
// The help a screen shows on F1: what it is for and its keys, drawn over rows 6 to 24
// with the hot keys and the commands of the command line.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Screen.h"

namespace markat::app {

struct HelpKey {
  std::string key;      // as the user reads it on the keyboard: "Y", "1-5", "Enter"
  std::string meaning;
};

struct HelpPage {
  std::string title;    // the screen's name
  std::string purpose;  // what it is for, at most two lines
  std::vector<HelpKey> keys;  // at most MaxHelpKeys
};

inline constexpr int MaxHelpKeys = 10;

// A menu item's key as the help lists it: the key and the item's label, its parts joined.
HelpKey menuItemKey(std::uint8_t key, std::initializer_list<std::string_view> labelParts);

// The keys of a typing field, after the page's own.
std::vector<HelpKey> withLineEditing(std::initializer_list<HelpKey> keys);

// Rows 6 to 24 cleared and the page drawn there; `commands` names the commands of the
// command line.
void drawHelp(platform::Screen& screen, const HelpPage& page, std::string_view commands);

}  // namespace markat::app

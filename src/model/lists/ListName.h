#pragma once
// The list name a user types on the SELECT DATABASE screen: at most eight accepted
// characters, folded to upper case, then ".LST".
#include <optional>
#include <string>
#include <string_view>

namespace markat::db {

struct ListNameChoice {
  enum class Outcome {
    KeepCurrent,       // nothing typed
    Chosen,            // name holds the list file name
    InvalidCharacter,  // invalid holds the offending character, folded
    Reserved,          // the name of the compaction's temporary file
  };
  Outcome outcome = Outcome::KeepCurrent;
  std::string name;
  char invalid = 0;
};

// True for the characters a list name may hold (after folding to upper case).
bool isAcceptedListNameCharacter(char c);

ListNameChoice chooseListName(std::string_view typed);

// The list file a stored name (MARKAT.CFG's) stands for, by the same rule: the name with
// or without ".LST", in any case, that typing its base name opens exactly. The reserved
// name, and any name the screen would refuse or cut, stand for no list.
std::optional<std::string> storedListFile(std::string_view name);

// What the program and the commands say when MARKAT.CFG names no list.
inline constexpr const char* UnusableStoredListNotice = "MARKAT.CFG names no usable list; ADDRESS.LST is used.";

}  // namespace markat::db

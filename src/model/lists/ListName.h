#pragma once
// The list name a user types on the SELECT DATABASE screen: at most eight accepted
// characters, folded to upper case, then ".LST".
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

}  // namespace markat::db

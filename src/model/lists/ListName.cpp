#include "model/lists/ListName.h"

#include "model/lists/AddressDatabase.h"
#include "model/text/AsciiCase.h"

namespace markat::db {
namespace {

struct CharacterRange {
  unsigned char first, last;
};

// The characters a DOS file name may hold; none of them can lead out of the directory.
constexpr CharacterRange kAcceptedCharacters[] = {
    {33, 33}, {35, 39}, {45, 45}, {48, 57}, {64, 91}, {94, 96}, {126, 126},
};

constexpr std::size_t MaxBaseNameLength = 8;

}  // namespace

bool isAcceptedListNameCharacter(char c) {
  auto byte = static_cast<unsigned char>(c);
  for (const CharacterRange& range : kAcceptedCharacters)
    if (byte >= range.first && byte <= range.last) return true;
  return false;
}

ListNameChoice chooseListName(std::string_view typed) {
  using Outcome = ListNameChoice::Outcome;
  ListNameChoice choice;
  if (typed.empty()) return choice;
  // A leading "." would leave the name without a base name.
  if (typed.front() == '.') return {Outcome::InvalidCharacter, "", '.'};

  std::string base;
  for (std::size_t i = 0; i < typed.size() && i < MaxBaseNameLength && typed[i] != '.'; ++i) {
    char c = app::upperAscii(typed[i]);
    if (!isAcceptedListNameCharacter(c)) return {Outcome::InvalidCharacter, "", c};
    base += c;
  }
  choice.name = base + ".LST";
  // Compacting the temporary file through itself would destroy it.
  choice.outcome = choice.name == CompactionTempFile ? Outcome::Reserved : Outcome::Chosen;
  return choice;
}

std::optional<std::string> storedListFile(std::string_view name) {
  std::string base = app::upperAscii(name);
  if (base.ends_with(".LST")) base.resize(base.size() - 4);
  const ListNameChoice choice = chooseListName(base);
  if (choice.outcome != ListNameChoice::Outcome::Chosen || choice.name != base + ".LST") return std::nullopt;
  return choice.name;
}

}  // namespace markat::db

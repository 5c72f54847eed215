#pragma once
// --country CC: the sender's country, for import's layout and vCard export.
#include <string>

#include "program/commands/CommandArguments.h"

namespace markat::app {

// The ISO 3166 alpha-2 code of --country in upper case, US without it; a UsageError for a
// code the address formats do not know.
std::string countryOption(const CommandArguments& args);

}  // namespace markat::app

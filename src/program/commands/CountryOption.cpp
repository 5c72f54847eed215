/*
 * Reads --country for the commands that need a sender's country. The value is put in upper case
 * before it is checked, so "de" gives DE, and US stands in when the option is absent. A code must
 * both be two characters long and have an address format.
 */
#include "program/commands/CountryOption.h"

#include "model/exchange/AddressFormat.h"
#include "model/text/AsciiCase.h"

namespace markat::app {

std::string countryOption(const CommandArguments& args) {
  const std::string code = upperAscii(args.value("--country").value_or("US"));
  if (code.size() != 2 || !exchange::findAddressFormat(code))
    throw UsageError("--country takes a two-letter country code such as US, DE or FR, not " + code);
  return code;
}

}  // namespace markat::app

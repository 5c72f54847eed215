/*
 * Scans the arguments once, left to right, laying each checked option value over the ports file's
 * defaults. The first fault throws, so later words are not looked at.
 */
#include "program/PrinterOptions.h"

#include <set>

#include "model/settings/PortDestination.h"
#include "program/commands/CommandArguments.h"

namespace markat::app {

PrinterOptions printerOptionsOf(const PortsFile& ports) { return {ports.destinations, pageOptionsOf(ports)}; }

render::PageSize envelopeOptionValue(std::string_view value) {
  std::string problem;
  if (auto size = findEnvelope(value, problem)) return *size;
  throw UsageError("--envelope: " + problem);
}

render::PageSize paperOptionValue(std::string_view value) {
  std::string problem;
  if (auto size = findPaper(value, problem)) return *size;
  throw UsageError("--paper: " + problem);
}

// Works on copies, and words is replaced only after the whole scan, so a throw leaves the caller's
// arguments as they were.
PrinterOptions takePrinterOptions(std::vector<std::string>& words, PrinterOptions defaults) {
  PrinterOptions options = std::move(defaults);
  std::vector<std::string> rest;
  std::set<std::string> given;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    bool isPort = word == "--lpt1" || word == "--lpt2" || word == "--lpt3";
    if (!isPort && word != "--envelope" && word != "--paper") {
      rest.push_back(word);
      continue;
    }
    if (i + 1 >= words.size()) throw UsageError(word + " needs a value");
    // Only repeats among the arguments count; overriding a default is no repeat.
    if (!given.insert(word).second) throw UsageError(word + " is given twice");
    // The next word is the value even if it begins with dashes; stepping i here keeps it out of
    // rest.
    const std::string& value = words[++i];
    if (isPort) {
      if (auto problem = destinationProblem(value)) throw UsageError(word + ": " + *problem);
      // The digit picks the slot: "--lpt2" has '2' at index 5, giving destinations[1].
      options.destinations[static_cast<std::size_t>(word[5] - '1')] = value;
    } else if (word == "--envelope") {
      options.pages.envelope = envelopeOptionValue(value);
    } else {
      options.pages.paper = paperOptionValue(value);
    }
  }
  words = std::move(rest);
  return options;
}

}  // namespace markat::app

/*
 * Sorts the words of a command into operands and options by the command's own option table. The
 * constructor looks for a help request first and then walks the words once, throwing at the first
 * mistake, so a finished object holds only known options, each given once.
 */
#include "program/commands/CommandArguments.h"

#include <algorithm>

namespace markat::app {
namespace {

constexpr std::size_t kMeaningColumn = 22;

// "  --list NAME         the list to read": the option and its value, then what it does.
std::string optionLines(std::span<const OptionSpec> options) {
  std::string lines;
  for (const OptionSpec& option : options) {
    // "ID  the Mailer ID" splits at 2; a split at 0 means that the option has no value to name.
    const std::size_t split = option.help.find("  ");
    std::string line = "  " + std::string(option.name);
    if (split != 0) line += " " + std::string(option.help.substr(0, split));
    if (split != std::string_view::npos) {
      // "  --mailer-id ID" is 16 characters and is padded to 22; a longer one still gets one
      // blank.
      line.resize(std::max(line.size() + 1, kMeaningColumn), ' ');
      line += option.help.substr(option.help.find_first_not_of(' ', split));
    }
    lines += line + "\n";
  }
  return lines;
}

}  // namespace

CommandArguments::CommandArguments(const std::vector<std::string>& words, std::span<const OptionSpec> options) {
  // --help before any "--" asks for the usage, whatever else is given (after it, it is an operand).
  for (const std::string& word : words) {
    if (word == "--") break;
    if (word == "--help" || word == "-h") throw HelpRequested{optionLines(options)};
  }
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A word with a single dash, such as "-x", is an operand too.
    if (optionsEnded || !word.starts_with("--")) {
      operands_.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    auto option = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == word; });
    if (option == options.end()) throw UsageError("unknown option " + word);
    if (given_.contains(word)) throw UsageError(word + " is given twice");
    std::string value;
    if (option->takesValue) {
      if (i + 1 >= words.size()) throw UsageError(word + " needs a value");
      // The next word is taken whatever it looks like, so "--match --record" looks for the text
      // "--record".
      value = words[++i];
    }
    given_.emplace(word, std::move(value));
  }
}

std::optional<std::string> CommandArguments::value(std::string_view option) const {
  auto found = given_.find(option);
  if (found == given_.end()) return std::nullopt;
  return found->second;
}

void CommandArguments::expectNoOperands() const {
  if (!operands_.empty()) throw UsageError("unexpected argument " + operands_.front());
}

}  // namespace markat::app

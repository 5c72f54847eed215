#include "program/commands/CommandArguments.h"

#include <algorithm>

namespace markat::app {

CommandArguments::CommandArguments(const std::vector<std::string>& words, std::span<const OptionSpec> options) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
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

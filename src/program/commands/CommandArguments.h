#pragma once
// The words after a command word: options with a value, switches, and operands in order.
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace markat::app {

// A command line the command cannot take: exit status 2 and a line saying why.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --help (or -h) among the options: the command shows how it is used instead of running.
struct HelpRequested {
  std::string options;  // a line for each option: its name, its value and what it does
};

struct OptionSpec {
  std::string_view name;  // "--list"
  bool takesValue;
  // Its value's name, two blanks and what it does: "NAME  the list to read"; for a switch
  // "  what it does".
  std::string_view help = {};
};

class CommandArguments {
 public:
  // "--" ends the options. Throws UsageError for an unknown option, a missing value or
  // an option given twice, and HelpRequested for --help or -h.
  CommandArguments(const std::vector<std::string>& words, std::span<const OptionSpec> options);

  std::optional<std::string> value(std::string_view option) const;
  bool has(std::string_view option) const { return given_.contains(option); }
  const std::vector<std::string>& operands() const { return operands_; }
  // Throws UsageError when there are operands.
  void expectNoOperands() const;

 private:
  std::map<std::string, std::string, std::less<>> given_;
  std::vector<std::string> operands_;
};

}  // namespace markat::app

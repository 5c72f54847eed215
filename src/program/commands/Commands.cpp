/*
 * Finds the command that the first word names and runs it with the rest of the words, turning
 * whatever it throws into a message and an exit status. One table drives the lookup, the usage
 * text and the list of names, so a command added there appears in all three. Commands report
 * trouble by throwing, and runCommand is where those exceptions end.
 */
#include "program/commands/Commands.h"

#include <exception>
#include <new>

#include "model/text/PrintableText.h"
#include "program/commands/CommandArguments.h"

namespace markat::app {
namespace {

// One row of the table; word is compared exactly, with case, and run gets the words after it.
struct Command {
  std::string_view word;
  std::string_view usage;  // what follows "markat WORD"
  int (*run)(const std::vector<std::string>& words, const CommandContext& context);
};

// The order here is the order in which commandUsage and commandNames show the commands.
constexpr Command kCommands[] = {
    {"import", "[--list NAME] [--dry-run] [--columns LIST] [--country CC] [--address home|work|pref] FILE...", runImportCommand},
    {"export", "[--list NAME] [--format csv|vcard] [--output FILE] [--country CC]", runExportCommand},
    {"envelopes",
     "[--list NAME] [--record SPEC | --match TEXT] [--sort list|name|zip] [--attention TEXT] [--to DEST] "
     "[--envelope SIZE] [--paper SIZE] [MRKPC8]",
     runEnvelopesCommand},
    {"list", "[--list NAME]", runListCommand},
    {"port", "[--envelope SIZE] [--paper letter|a4] [LPTn DEST | LPTn --default]", runPortCommand},
    {"render", "[--output FILE.pdf|FILE.png] [--envelope SIZE] [--paper letter|a4] [--dpi N] CAPTURE",
     runRenderCommand},
    {"labels",
     "[--list NAME] [--template TEXT | --template-file FILE [--template TEXT]] [--record SPEC | --match TEXT] "
     "[--sort list|name|zip] [--start N] [--copies N] [--outline] [--to DEST] [MRKPC8] | --templates [TEXT]",
     runLabelsCommand},
    {"barcode",
     "[postnet | imb --mailer-id ID --service-type NNN [--barcode-id NN] [--serial N [--force]] | encode TRACKING "
     "[ROUTING]]",
     runBarcodeCommand},
};

}  // namespace

// Returns nullopt both for no words and for an unknown first word, so the caller can tell "not a
// command" from a status.
std::optional<int> runCommand(const std::vector<std::string>& words, const CommandContext& context) {
  if (words.empty()) return std::nullopt;
  for (const Command& command : kCommands) {
    if (words.front() != command.word) continue;
    std::string name(command.word);
    // The command's own word is left out: "list --list friends" hands over "--list" and "friends".
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    try {
      return command.run(arguments, context);
    } catch (const HelpRequested& help) {
      std::fprintf(context.out, "Usage: markat %s %s\n%s(man markat tells more)\n", name.c_str(),
                   std::string(command.usage).c_str(), help.options.c_str());
      // Help was asked for, so it goes to out and counts as success; a UsageError goes to err with
      // 2.
      return 0;
    } catch (const UsageError& error) {
      std::fprintf(context.err, "markat %s: %s (markat %s --help shows how)\n", name.c_str(),
                   printableLines(error.what()).c_str(), name.c_str());
      return 2;
    } catch (const OutputClosed&) {
      // The reader has what it wanted: quietly and with 0, as when all of a small output
      // fitted into the pipe before the reader left, for any size of output.
      return 0;
    } catch (const std::bad_alloc&) {
      // This handler and the one for UsageError must stay above std::exception, which is a base of
      // both and would catch them first.
      std::fprintf(context.err, "markat %s: not enough memory to finish\n", name.c_str());
      return 1;
    } catch (const std::exception& error) {
      std::fprintf(context.err, "markat %s: %s\n", name.c_str(), printableLines(error.what()).c_str());
      return 1;
    }
  }
  return std::nullopt;
}

std::string commandUsage() {
  std::string text;
  for (const Command& command : kCommands)
    text += "       markat " + std::string(command.word) + " " + std::string(command.usage) + "\n";
  return text;
}

std::string commandNames() {
  std::string names;
  for (const Command& command : kCommands) names += (names.empty() ? "" : ", ") + std::string(command.word);
  return names;
}

}  // namespace markat::app

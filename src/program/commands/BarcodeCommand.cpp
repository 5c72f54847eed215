// markat barcode: which bar code envelopes carry and the Intelligent Mail fields, as kept
// in MARKAT.IMB; postnet or imb with its fields changes them; encode shows the bars of a
// code as letters.
#include <algorithm>
#include <iterator>
#include <string>

#include "model/imb/ImbEncoder.h"
#include "model/print/JobBarcodes.h"
#include "model/settings/ImbSettings.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/Commands.h"

namespace markat::app {
namespace {

// The parser and the usage text both read this table. The first double blank in a help text parts
// the value's name from its meaning, so "--force", which takes no value, begins with two blanks.
constexpr OptionSpec kOptions[] = {
    {"--mailer-id", true, "ID  the Mailer ID: 6 digits beginning 0-8, or 9 digits beginning 9"},
    {"--service-type", true, "NNN  the service type ID, 3 digits"},
    {"--barcode-id", true, "NN  the barcode ID, 2 digits, the second 0-4 (default 00)"},
    {"--serial", true, "N  the next serial number to print"},
    {"--force", false, "  let --serial go below the current serial"}};

constexpr const char* kPerDirectory =
    "the serial counts in this directory only: a Mailer ID used from two directories needs a serial range for each";

// Goes to err, so that out carries only the settings themselves.
void reportProblems(const std::vector<std::string>& problems, const CommandContext& context) {
  for (const std::string& problem : problems)
    std::fprintf(context.err, "markat barcode: %s %s (left out)\n", ImbSettingsFile, problem.c_str());
}

// The five values go to out, one "name: value" to a line, and the remarks on them to err. A serial
// never set is shown as "(not set)", which is not the same as a serial of 0.
void showSettings(const ImbSettingsReading& reading, const CommandContext& context) {
  reportProblems(reading.problems, context);
  const ImbSettings& s = reading.settings;
  const auto orNotSet = [](const std::string& value) { return value.empty() ? std::string("(not set)") : value; };
  std::string text = std::string("kind: ") + (s.kind == BarcodeKind::Imb ? "imb" : "postnet") + "\n";
  text += "barcode-id: " + s.barcodeId + "\n";
  text += "service-type: " + orNotSet(s.serviceType) + "\n";
  text += "mailer-id: " + orNotSet(s.mailerId) + "\n";
  text += "serial: " + (s.serial ? std::to_string(*s.serial) + " (the next to print)" : std::string("(not set)")) + "\n";
  writeAll(context.out, text);
  if (auto problem = print::barcodeProblem(s)) std::fprintf(context.err, "%s\n", problem->c_str());
  if (s.kind == BarcodeKind::Imb) std::fprintf(context.err, "%s\n", kPerDirectory);
}

// operands[0] is the word encode itself, so two operands are a tracking code alone and three add
// the routing. The code is checked before it is encoded, and nothing here reads or changes the
// settings file.
int encode(const std::vector<std::string>& operands, const CommandContext& context) {
  if (operands.size() < 2 || operands.size() > 3) throw UsageError("encode takes TRACKING and an optional ROUTING");
  const std::string& tracking = operands[1];
  const std::string routing = operands.size() == 3 ? operands[2] : std::string();
  if (auto problem = imb::codeProblem(tracking, routing)) throw UsageError(*problem);
  writeAll(context.out, imb::barLetters(imb::encodeImb(tracking, routing)) + "\n");
  return 0;
}

std::string requiredValue(const CommandArguments& args, std::string_view option) {
  auto value = args.value(option);
  if (!value) throw UsageError("imb needs " + std::string(option));
  return *value;
}

// The settings as the command line changes them; its values checked before the file is
// touched.
ImbSettings imbSettingsOf(const CommandArguments& args, ImbSettings settings) {
  // Both IDs have to be given at every change to imb, even when the file already holds them; only
  // the barcode ID and the serial carry over when left out.
  const std::string mailerId = requiredValue(args, "--mailer-id");
  const std::string serviceType = requiredValue(args, "--service-type");
  if (auto problem = mailerIdProblem(mailerId)) throw UsageError("--mailer-id: " + *problem);
  if (auto problem = serviceTypeProblem(serviceType)) throw UsageError("--service-type: " + *problem);
  if (auto barcodeId = args.value("--barcode-id")) {
    if (auto problem = barcodeIdProblem(*barcodeId)) throw UsageError("--barcode-id: " + *problem);
    settings.barcodeId = *barcodeId;
  }
  // Example with a current serial of 500: --serial 400 is refused unless --force is there,
  // --serial 500 passes, and without --serial the count stays at 500 as long as it is below the
  // limit for the Mailer ID.
  const std::optional<std::uint64_t> current = settings.serial;
  if (auto serial = args.value("--serial")) {
    // Checked against the new Mailer ID, not the stored one, and ahead of std::stoull, which
    // throws exceptions of its own on text that is no number.
    if (auto problem = serialProblem(*serial, mailerId)) throw UsageError("--serial: " + *problem);
    const std::uint64_t value = std::stoull(*serial);
    // Going back could print a serial a second time.
    if (current && value < *current && !args.has("--force"))
      throw UsageError("--serial " + *serial + " is below the next serial " + std::to_string(*current) +
                       ": numbers from it may be printed already (--force sets it all the same)");
    settings.serial = value;
  } else if (!current || *current >= serialLimit(mailerId)) {
    // Starts the count when there is none, or when the kept one no longer fits. A 9-digit Mailer
    // ID leaves fewer digits for the serial than a 6-digit one, so a count of 2000000 reached
    // under a short ID is too long for a long one.
    settings.serial = 0;
  }
  settings.kind = BarcodeKind::Imb;
  settings.mailerId = mailerId;
  settings.serviceType = serviceType;
  return settings;
}

}  // namespace

int runBarcodeCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  const std::vector<std::string>& operands = args.operands();
  const std::string action = operands.empty() ? std::string() : operands[0];
  // Handled before the limit of one operand below, because encode takes its codes as further
  // operands.
  if (action == "encode") return encode(operands, context);
  if (action != "" && action != "postnet" && action != "imb")
    throw UsageError("\"" + action + "\" is not postnet, imb or encode");
  if (operands.size() > 1) throw UsageError("unexpected argument " + operands[1]);
  const bool options = std::any_of(std::begin(kOptions), std::end(kOptions), [&](const OptionSpec& o) { return args.has(o.name); });
  // This also means that --serial can only be present for imb, which the check of unreadable lines
  // further down relies on.
  if (action != "imb" && options) throw UsageError("the options go with imb");

  platform::PosixFileSystem files(context.directory);
  // Showing the settings ends here, before the lock, which is taken only for a change.
  if (action.empty()) {
    showSettings(readImbSettings(files), context);
    return 0;
  }

  // Taken before the file is read, since reading, changing and writing belong together: two
  // commands that started from the same serial could otherwise undo each other's count.
  CommandLock lock(context.directory);
  ImbSettingsReading reading = readImbSettings(files);
  // Rewriting would drop the lines that were not understood, the serial among them,
  // unless the command line gives the serial.
  if (!reading.problems.empty()) {
    reportProblems(reading.problems, context);
    // For postnet this always ends the command, as it cannot be given --serial; a file with
    // problems is rewritten only by imb with a serial.
    if (!args.has("--serial"))
      throw CommandFailure(std::string(ImbSettingsFile) +
                           " has lines it cannot take; put them right, or give imb the next --serial to write it anew");
  }
  ImbSettings settings = reading.settings;
  // Only the kind changes, so the serial and the barcode ID stay in the file and a later imb goes
  // on from them.
  if (action == "postnet")
    settings.kind = BarcodeKind::Postnet;
  else
    settings = imbSettingsOf(args, settings);
  writeImbSettings(files, settings);
  if (action == "postnet") {
    std::fprintf(context.err, "envelopes now carry POSTNET bar codes\n");
  } else {
    // The serial is set on every path through imbSettingsOf: given, kept from the file, or started
    // at 0. That is what allows it to be dereferenced here.
    std::fprintf(context.err, "envelopes now carry Intelligent Mail barcodes; the next serial is %llu\n%s\n",
                 static_cast<unsigned long long>(*settings.serial), kPerDirectory);
  }
  return 0;
}

}  // namespace markat::app

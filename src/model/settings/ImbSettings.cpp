/*
 * Turns the mailing file into settings and back. Bytes go through settingLines to takeLine, which
 * tests a value before it stores it, so a refused line leaves the settings as they were and
 * becomes a problem in the reading. Which keys were taken is carried from line to line in one
 * array. Writing starts from the fields alone: a line that was not taken is gone after the next
 * write.
 */
#include "model/settings/ImbSettings.h"

#include <array>

#include "model/settings/SettingLines.h"
#include "model/text/AsciiCase.h"

namespace markat::app {
namespace {

constexpr std::array<std::string_view, 5> kKeys = {"kind", "barcode-id", "service-type", "mailer-id", "serial"};

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

// Zeros in front up to the width, as 42 in 6 digits gives "000042"; a number already as wide or
// wider stays whole, and the test keeps the subtraction from going below zero.
std::string padded(std::uint64_t serial, int digits) {
  std::string text = std::to_string(serial);
  return std::string(text.size() < static_cast<std::size_t>(digits) ? digits - text.size() : 0, '0') + text;
}

// Takes one line into the settings; the problem when it cannot.
std::optional<std::string> takeLine(const SettingLine& line, ImbSettings& settings, std::array<bool, 5>& seen) {
  if (!line.hasEquals) return "not key=value";
  std::size_t slot = 0;
  const std::string key = lowerAscii(line.key);
  while (slot < kKeys.size() && kKeys[slot] != key) ++slot;
  if (slot == kKeys.size()) return quoted(line.key) + " is not kind, barcode-id, service-type, mailer-id or serial";
  // A key counts as seen only once its value was accepted: after a refused "mailer-id=12", a later
  // "mailer-id=123456" is still taken.
  if (seen[slot]) return std::string(line.key) + " is given twice";
  const std::string_view value = line.value;
  std::optional<std::string> problem;
  switch (slot) {
    case 0:
      if (value == "postnet") settings.kind = BarcodeKind::Postnet;
      else if (value == "imb") settings.kind = BarcodeKind::Imb;
      else problem = quoted(value) + " is not postnet or imb";
      break;
    case 1:
      if (!(problem = barcodeIdProblem(value))) settings.barcodeId = value;
      break;
    case 2:
      if (!(problem = serviceTypeProblem(value))) settings.serviceType = value;
      break;
    case 3:
      if (!(problem = mailerIdProblem(value))) settings.mailerId = value;
      break;
    // An accepted value has 1 to 9 digits, so std::stoull can neither throw nor overflow here.
    default:
      // The serial's width follows the Mailer ID, which comes before it.
      if (!(problem = serialProblem(value, settings.mailerId))) settings.serial = std::stoull(std::string(value));
      break;
  }
  if (problem) return problem;
  seen[slot] = true;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> barcodeIdProblem(std::string_view value) {
  // The length is tested first, so value[1] is read only when it exists.
  if (value.size() != 2 || !allDigits(value) || value[1] > '4')
    return "the barcode ID is 2 digits, the second 0 to 4, not " + quoted(value);
  return std::nullopt;
}

std::optional<std::string> serviceTypeProblem(std::string_view value) {
  if (value.size() != 3 || !allDigits(value)) return "the service type is 3 digits, not " + quoted(value);
  return std::nullopt;
}

std::optional<std::string> mailerIdProblem(std::string_view value) {
  // The first digit decides the length: 123456 and 912345678 pass, while 912345 and 123456789 do
  // not.
  const bool six = value.size() == 6 && allDigits(value) && value[0] != '9';
  const bool nine = value.size() == 9 && allDigits(value) && value[0] == '9';
  if (!six && !nine) return "the Mailer ID is 6 digits beginning 0 to 8, or 9 digits beginning 9, not " + quoted(value);
  return std::nullopt;
}

// Any length but 9 gives 9 digits, an empty ID too, so callers that need a real width test for an
// empty ID first.
int serialDigits(std::string_view mailerId) { return mailerId.size() == 9 ? 6 : 9; }

// Ten to the power of serialDigits: beside a 9-digit ID the largest serial is 999999.
std::uint64_t serialLimit(std::string_view mailerId) { return serialDigits(mailerId) == 6 ? 1000000 : 1000000000; }

std::optional<std::string> serialProblem(std::string_view value, std::string_view mailerId) {
  if (mailerId.empty()) return std::string("the serial number needs the Mailer ID before it");
  const int digits = serialDigits(mailerId);
  // Fewer digits are accepted: "42" beside a 9-digit ID is read as 42 and written back as
  // "000042".
  if (!allDigits(value) || value.size() > static_cast<std::size_t>(digits))
    return "the serial number is up to " + std::to_string(digits) + " digits beside a " +
           std::to_string(mailerId.size()) + "-digit Mailer ID, not " + quoted(value);
  return std::nullopt;
}

ImbSettingsReading parseImbSettings(std::string_view bytes) {
  ImbSettingsReading reading;
  std::array<bool, 5> seen{};
  for (const SettingLine& line : settingLines(bytes))
    if (auto problem = takeLine(line, reading.settings, seen)) reading.problems.push_back(lineProblem(line, *problem));
  return reading;
}

std::string imbSettingsBytes(const ImbSettings& settings) {
  std::string bytes = std::string("kind=") + (settings.kind == BarcodeKind::Imb ? "imb" : "postnet") + "\n";
  bytes += "barcode-id=" + settings.barcodeId + "\n";
  if (!settings.serviceType.empty()) bytes += "service-type=" + settings.serviceType + "\n";
  if (!settings.mailerId.empty()) bytes += "mailer-id=" + settings.mailerId + "\n";
  // Without a Mailer ID the width is unknown and serialProblem would refuse the line on the next
  // read, so the serial is not written. With one, it must follow the mailer-id line for the same
  // reason.
  if (settings.serial && !settings.mailerId.empty())
    bytes += "serial=" + padded(*settings.serial, serialDigits(settings.mailerId)) + "\n";
  return bytes;
}

ImbSettingsReading readImbSettings(platform::FileSystem& files) {
  if (!files.exists(ImbSettingsFile)) return {};
  return parseImbSettings(files.readFile(ImbSettingsFile));
}

void writeImbSettings(platform::FileSystem& files, const ImbSettings& settings) {
  files.replaceFile(ImbSettingsFile, imbSettingsBytes(settings));
}

std::optional<std::string> missingImbField(const ImbSettings& settings) {
  if (settings.kind != BarcodeKind::Imb) return std::nullopt;
  // The barcode ID is not tested because it starts as "00" and only an accepted value replaces it.
  // The serial is optional rather than 0 when unset, since 0 is a serial that can be printed.
  const char* missing = settings.serviceType.empty() ? "service-type"
                        : settings.mailerId.empty()  ? "mailer-id"
                        : !settings.serial           ? "serial"
                                                     : nullptr;
  if (!missing) return std::nullopt;
  return std::string(ImbSettingsFile) + ": " + missing + " is missing or bad";
}

}  // namespace markat::app

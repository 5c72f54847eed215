#pragma once
// The mailing file "MARKAT.IMB" beside MARKAT.CFG: which bar code envelopes carry and the
// fields of the Intelligent Mail barcode, one "key=value" line each in this order:
//   kind=postnet|imb  barcode-id=NN  service-type=NNN  mailer-id=ID  serial=N
// The serial is the next one to print; it counts for this directory only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace markat::app {

inline constexpr const char* ImbSettingsFile = "MARKAT.IMB";

enum class BarcodeKind { Postnet, Imb };

struct ImbSettings {
  BarcodeKind kind = BarcodeKind::Postnet;
  std::string barcodeId = "00";
  std::string serviceType;  // empty: not set
  std::string mailerId;
  std::optional<std::uint64_t> serial;
  bool operator==(const ImbSettings&) const = default;
};

struct ImbSettingsReading {
  ImbSettings settings;
  // One per line that was not taken, as for the ports file.
  std::vector<std::string> problems;
};

// Why a value cannot be the field, if it cannot.
std::optional<std::string> barcodeIdProblem(std::string_view value);
std::optional<std::string> serviceTypeProblem(std::string_view value);
std::optional<std::string> mailerIdProblem(std::string_view value);
// The serial takes 9 digits beside a 6-digit Mailer ID, 6 beside a 9-digit one.
int serialDigits(std::string_view mailerId);
std::uint64_t serialLimit(std::string_view mailerId);  // the first number too large
std::optional<std::string> serialProblem(std::string_view value, std::string_view mailerId);

// A key that is not the file's, a repeated key or a bad value leaves the line out and is
// reported; a missing barcode-id is 00.
ImbSettingsReading parseImbSettings(std::string_view bytes);
std::string imbSettingsBytes(const ImbSettings& settings);

// The file of the data directory; none there reads as POSTNET.
ImbSettingsReading readImbSettings(platform::FileSystem& files);
// Replaces the file whole: a temporary file, synced, renamed over it.
void writeImbSettings(platform::FileSystem& files, const ImbSettings& settings);

// With kind=imb, the first field that keeps the bar code from being printed ("mailer-id
// is missing"); none when every field is there.
std::optional<std::string> missingImbField(const ImbSettings& settings);

}  // namespace markat::app

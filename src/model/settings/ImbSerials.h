#pragma once
// The serial numbers of one print job's Intelligent Mail barcodes.
#include <cstdint>
#include <string>

#include "model/settings/ImbSettings.h"
#include "platform/FileSystem.h"

namespace markat::app {

struct ImbSerialRange {
  std::string prefix;  // barcode ID, service type and Mailer ID
  std::uint64_t first = 0;
  std::uint64_t limit = 1;  // serials run from 0 to limit - 1, then start at 0 again
  int digits = 9;
  bool wrapped = false;     // the range reaches the largest serial: the next is 0
  // The 20-digit tracking code of the job's piece n (from 0).
  std::string tracking(std::uint64_t piece) const;
};

// The next serials for a job of pieces, as the file has them, taking none.
ImbSerialRange nextSerials(const ImbSettings& settings, std::uint64_t pieces);

// Takes the next serials for a job of pieces and stores the serial after them, synced,
// before the job sends its first byte: a crash or a kill can skip numbers but never
// print one twice. The settings are those read from the file, with no field missing.
ImbSerialRange reserveSerials(platform::FileSystem& files, ImbSettings settings, std::uint64_t pieces);

}  // namespace markat::app

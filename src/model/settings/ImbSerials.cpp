/*
 * Gives each piece of a job its serial, counting round at limit; nextSerials only computes the
 * range, while reserveSerials also stores where the next job starts.
 */
#include "model/settings/ImbSerials.h"

namespace markat::app {

std::string ImbSerialRange::tracking(std::uint64_t piece) const {
  // With limit 1000000 and first 999999, piece 2 gets 000001.
  std::string serial = std::to_string((first + piece % limit) % limit);
  return prefix + std::string(static_cast<std::size_t>(digits) - serial.size(), '0') + serial;
}

ImbSerialRange nextSerials(const ImbSettings& settings, std::uint64_t pieces) {
  ImbSerialRange range;
  range.prefix = settings.barcodeId + settings.serviceType + settings.mailerId;
  range.digits = serialDigits(settings.mailerId);
  range.limit = serialLimit(settings.mailerId);
  range.first = settings.serial.value_or(0) % range.limit;
  // Compared by subtraction because first is below limit, whereas first + pieces could overflow.
  range.wrapped = pieces >= range.limit - range.first;
  return range;
}

ImbSerialRange reserveSerials(platform::FileSystem& files, ImbSettings settings, std::uint64_t pieces) {
  const ImbSerialRange range = nextSerials(settings, pieces);
  settings.serial = (range.first + pieces % range.limit) % range.limit;
  writeImbSettings(files, settings);
  return range;
}

}  // namespace markat::app

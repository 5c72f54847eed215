/*
 * Gives a printing command its mailing settings and its job's serials, telling problems of the
 * mailing file on err and ending the run when the next serial cannot be stored.
 */
#include "program/commands/CommandBarcodes.h"

#include "program/commands/CommandContext.h"

namespace markat::app {

ImbSettings readBarcodeSettings(platform::FileSystem& files, bool barCodesOn, std::FILE* err) {
  ImbSettingsReading reading = readImbSettings(files);
  for (const std::string& problem : reading.problems)
    std::fprintf(err, "%s %s (left out)\n", ImbSettingsFile, problem.c_str());
  if (barCodesOn)
    if (auto problem = print::barcodeProblem(reading.settings)) std::fprintf(err, "%s\n", problem->c_str());
  return reading.settings;
}

print::JobBarcodes startBarcodes(platform::FileSystem& files, const ImbSettings& settings, bool barCodesOn,
                                 std::uint64_t pieces, std::FILE* err) {
  print::JobBarcodes barcodes;
  try {
    barcodes = print::startJobBarcodes(files, settings, barCodesOn, pieces);
  } catch (const platform::IoError& error) {
    // As a CommandFailure this ends the run with status 1. The caller must not have opened the
    // port yet, or the message's last words would be untrue.
    throw CommandFailure("cannot store the next serial: " + error.report() + "; nothing sent");
  }
  if (barcodes.serials && barcodes.serials->wrapped)
    std::fprintf(err, "%s\n", print::WrappedSerialsWarning);
  return barcodes;
}

}  // namespace markat::app

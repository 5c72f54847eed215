/*
 * Settles which bar code a job's pieces carry and where their serials come from. startJobBarcodes
 * reserves serials through the file system, nextJobBarcodes looks one ahead without it, and apply
 * copies the result into an EnvelopeJob.
 */
#include "model/print/JobBarcodes.h"

namespace markat::print {

void JobBarcodes::apply(EnvelopeJob& job, std::uint64_t piece) const {
  job.barcodeKind = kind;
  // With an empty tracking string printEnvelope leaves out the Intelligent Mail bar code.
  job.imbTracking = serials ? serials->tracking(piece) : std::string();
}

std::optional<std::string> barcodeProblem(const app::ImbSettings& settings) {
  if (auto missing = app::missingImbField(settings)) return *missing + ": no bar code";
  return std::nullopt;
}

std::optional<std::string> barcodeNotice(const app::ImbSettings& settings) {
  if (auto problem = barcodeProblem(settings)) return problem;
  // The serial is present here because barcodeProblem found nothing missing; with a limit of 1000,
  // serial 999 gives the warning.
  if (settings.kind == app::BarcodeKind::Imb && *settings.serial + 1 >= app::serialLimit(settings.mailerId))
    return std::string(WrappedSerialsWarning);
  return std::nullopt;
}

namespace {

// One rule for both functions below, so the measured piece matches the job; zero pieces reserve
// nothing.
bool takesSerials(const app::ImbSettings& settings, bool barCodesOn, std::uint64_t pieces) {
  return barCodesOn && settings.kind == app::BarcodeKind::Imb && !app::missingImbField(settings) && pieces > 0;
}

}  // namespace

JobBarcodes startJobBarcodes(platform::FileSystem& files, const app::ImbSettings& settings, bool barCodesOn,
                             std::uint64_t pieces) {
  JobBarcodes barcodes;
  barcodes.kind = settings.kind;
  if (takesSerials(settings, barCodesOn, pieces)) barcodes.serials = app::reserveSerials(files, settings, pieces);
  return barcodes;
}

JobBarcodes nextJobBarcodes(const app::ImbSettings& settings, bool barCodesOn) {
  JobBarcodes barcodes;
  barcodes.kind = settings.kind;
  if (takesSerials(settings, barCodesOn, 1)) barcodes.serials = app::nextSerials(settings, 1);
  return barcodes;
}

}  // namespace markat::print

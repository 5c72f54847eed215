#pragma once
// The bar codes of one print job's pieces, from the mailing file read as the job starts.
#include <cstdint>
#include <optional>
#include <string>

#include "model/print/EnvelopeJob.h"
#include "model/settings/ImbSerials.h"
#include "platform/FileSystem.h"

namespace markat::print {

struct JobBarcodes {
  app::BarcodeKind kind = app::BarcodeKind::Postnet;
  // With kind=imb and every field of the file there: the job's serials. Without them an
  // Intelligent Mail job prints no bar code.
  std::optional<app::ImbSerialRange> serials;

  // Gives the job piece n's bar code (from 0); a retried piece keeps its number.
  void apply(EnvelopeJob& job, std::uint64_t piece) const;
};

// Why the settings of the mailing file print no bar code, in a few words: none for
// POSTNET or a complete Intelligent Mail setting.
std::optional<std::string> barcodeProblem(const app::ImbSettings& settings);

// What a job whose serials reach the largest one is told; the USPS asks for serials
// unique within 45 days.
inline constexpr const char* WrappedSerialsWarning =
    "MARKAT.IMB: serials reach the largest, start again at 0";

// What to tell before a one-piece job: the problem, or that its serial is the largest.
std::optional<std::string> barcodeNotice(const app::ImbSettings& settings);

// The bar codes of a job of pieces. With bar codes on and kind=imb, reserves the serials
// (stored and synced before this returns, so call it before the first byte goes out);
// with bar codes off nothing is taken.
JobBarcodes startJobBarcodes(platform::FileSystem& files, const app::ImbSettings& settings, bool barCodesOn,
                             std::uint64_t pieces);

// The bar code the job's next piece would carry, for measuring it before the job: no
// serial is taken.
JobBarcodes nextJobBarcodes(const app::ImbSettings& settings, bool barCodesOn);

}  // namespace markat::print

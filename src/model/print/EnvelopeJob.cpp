/*
 * Builds the job value that printEnvelope reads: one helper copies what both commands share, then
 * each adds its lines, their source and its own test for the small return address.
 */
#include "model/print/EnvelopeJob.h"

namespace markat::print {
namespace {

// The bar code kind and tracking digits keep their defaults here, POSTNET and empty;
// JobBarcodes::apply sets them for each piece.
EnvelopeJob fromSettings(const app::Settings& settings, const db::AddressRecord& returnAddress,
                         std::string attentionText) {
  EnvelopeJob job;
  job.attentionText = std::move(attentionText);
  job.fontCode = settings.fontCode;
  job.printReturnAddress = app::isOn(settings.printReturnAddress);
  job.returnAddress = returnAddress;
  job.leftMarginInches = app::marginValue(settings.leftMargin);
  job.topMarginInches = app::marginValue(settings.topMargin);
  job.printBarCode = app::isOn(settings.printBarCode);
  job.pc8SymbolSet = settings.pc8SymbolSet;
  return job;
}

}  // namespace

EnvelopeJob forTypedLines(const AddressLines& lines, const app::Settings& settings,
                          const db::AddressRecord& returnAddress, std::string attentionText) {
  EnvelopeJob job = fromSettings(settings, returnAddress, std::move(attentionText));
  job.lines = lines;
  job.source = AddressSource::Typed;
  // The match is exact: "s" leaves the return address at full size here, while a stored record
  // prints it small.
  job.smallReturnAddress = settings.returnAddressSize == "S";
  return job;
}

EnvelopeJob forStoredRecord(const db::AddressRecord& record, const app::Settings& settings,
                            const db::AddressRecord& returnAddress, std::string attentionText) {
  EnvelopeJob job = fromSettings(settings, returnAddress, std::move(attentionText));
  for (int k = 1; k <= db::LinesPerRecord; ++k) job.lines[static_cast<std::size_t>(k - 1)] = record.line(k);
  job.source = AddressSource::Record;
  // Stored records have always accepted a lower-case size; typed envelopes never did.
  job.smallReturnAddress = app::upperAscii(settings.returnAddressSize) == "S";
  return job;
}

}  // namespace markat::print

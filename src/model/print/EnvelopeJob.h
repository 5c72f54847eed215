#pragma once
// Everything one envelope is made of, as plain values, and how the two print commands
// build it from the settings.
#include <array>
#include <string>

#include "model/lists/AddressRecord.h"
#include "model/settings/ImbSettings.h"
#include "model/settings/Settings.h"

namespace markat::print {

// Typed lines go out exactly as typed; Record lines are the stored 30-character lines.
// The two differ also in the small return-address test and the attention line's end.
enum class AddressSource { Typed, Record };

using AddressLines = std::array<std::string, db::LinesPerRecord>;

struct EnvelopeJob {
  AddressLines lines;
  AddressSource source = AddressSource::Typed;
  std::string attentionText;  // empty: no attention line
  std::string fontCode;       // a code outside the font table sends no font command
  bool printReturnAddress = false;
  bool smallReturnAddress = false;
  db::AddressRecord returnAddress{};
  double leftMarginInches = 0;
  double topMarginInches = 0;
  bool printBarCode = false;
  app::BarcodeKind barcodeKind = app::BarcodeKind::Postnet;
  std::string imbTracking;  // this piece's 20 digits: an Intelligent Mail barcode needs them
  bool pc8SymbolSet = false;
};

// The envelope of lines typed on the spot.
EnvelopeJob forTypedLines(const AddressLines& lines, const app::Settings& settings,
                          const db::AddressRecord& returnAddress, std::string attentionText);

// The envelope of a stored record, as database printing sends it.
EnvelopeJob forStoredRecord(const db::AddressRecord& record, const app::Settings& settings,
                            const db::AddressRecord& returnAddress, std::string attentionText);

}  // namespace markat::print

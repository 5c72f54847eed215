#include "model/print/EnvelopeEngine.h"

#include "model/postnet/PostnetBarcode.h"
#include "model/postnet/ZipCode.h"
#include "model/print/FontTable.h"
#include "model/print/PclNumber.h"
#include "model/print/ReturnAddressFile.h"

namespace markat::print {
namespace {

constexpr double DecipointsPerInch = 720;
constexpr double AddressIndentOffset = 540;  // 0.75 inch: the printer's own left margin

bool isSmallReturnAddress(const app::Settings& settings, AddressSource source) {
  // Stored records have always accepted a lower-case size; typed envelopes never did.
  const std::string size = source == AddressSource::Record ? app::upperAscii(settings.returnAddressSize)
                                                           : settings.returnAddressSize;
  return size == "S";
}

// A bar code appends the check digit, so the digits then number 6 or 10.
bool barCodeWasPrinted(const std::string& zipDigits) { return zipDigits.size() == 6 || zipDigits.size() == 10; }

}  // namespace

void printEnvelope(app::RunState& state, PrinterStream& stream, const AddressLines& lines,
                   const std::string& attentionText, AddressSource source) {
  const app::Settings& settings = state.settings;
  auto boundary = [&] { state.keyboard.checkpoint(); };

  const db::AddressRecord returnAddress = loadReturnAddress(state.files);
  boundary();
  stream.write("\x1b" "E");
  if (settings.pc8SymbolSet) stream.write("\x1b(12U");
  stream.write(state.addressFontEscape);
  if (isSmallReturnAddress(settings, source)) stream.write(smallReturnAddressEscape(settings.fontCode));
  stream.writeEmptyLine();
  boundary();

  for (int k = 1; k <= db::LinesPerRecord; ++k) {
    if (app::isOn(settings.printReturnAddress))
      stream.writeLine(returnAddress.line(k));
    else
      stream.writeEmptyLine();
  }
  boundary();

  std::string zipDigits = postnet::findAddressZip(lines);
  const std::string indent =
      "\x1b&a" + formatPclNumber(app::marginValue(settings.leftMargin) * DecipointsPerInch - AddressIndentOffset) + "H";
  stream.write("\x1b&a" + formatPclNumber(app::marginValue(settings.topMargin) * DecipointsPerInch) + "V");
  stream.write(indent);
  boundary();

  if (app::isOn(settings.printBarCode) && !zipDigits.empty()) {
    postnet::printPostnetBarcode(stream, zipDigits);
    boundary();
  }
  // Restores the full size after a small return address.
  stream.write(state.addressFontEscape);
  if (barCodeWasPrinted(zipDigits)) {
    stream.write("\x1b&a0H");
    stream.write(indent);
  }

  stream.writeLine(lines[0]);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    boundary();
    stream.write(indent);
    stream.writeLine(lines[k]);
  }
  boundary();

  if (!attentionText.empty()) {
    if (source == AddressSource::Typed)
      stream.writeLine("ATTN: " + attentionText);
    else
      stream.write("ATTN: " + attentionText);
  }
  stream.write("\x1b&l1L");  // perforation skip back on; every font escape switched it off
  stream.write("\f");
  stream.close();
}

}  // namespace markat::print

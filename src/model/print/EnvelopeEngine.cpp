/*
 * Turns one EnvelopeJob into PCL commands and text lines sent in order through a PrinterStream.
 * The return address runs down from the top of the page, then absolute positions place the address
 * block, with the bar code above its first line. The boundary callback runs between steps, so an
 * exception from it leaves the sink with a partial page and no form feed.
 */
#include "model/print/EnvelopeEngine.h"

#include "model/postnet/ZipCode.h"
#include "model/print/FontTable.h"
#include "model/print/ImbBlock.h"
#include "model/print/PclCommands.h"
#include "model/print/PostnetBlock.h"
#include "model/print/PrinterStream.h"
#include "model/text/PrintableText.h"

namespace markat::print {
namespace {

constexpr double DecipointsPerInch = 720;
constexpr double AddressIndentOffset = 540;  // 0.75 inch: the printer's own left margin

}  // namespace

void printEnvelope(const EnvelopeJob& job, ByteSink& sink, const StepBoundary& boundary) {
  PrinterStream stream(sink);
  const std::string addressFont = buildAddressFontEscape(job.fontCode);

  boundary();
  stream.write(pcl::Reset);
  if (job.pc8SymbolSet) stream.write(pcl::Pc8SymbolSet);
  stream.write(addressFont);
  if (job.smallReturnAddress) stream.write(smallReturnAddressEscape(job.fontCode));
  stream.writeEmptyLine();
  boundary();

  for (int k = 1; k <= db::LinesPerRecord; ++k) {
    if (job.printReturnAddress)
      stream.writeLine(app::printerSafeText(job.returnAddress.line(k)));
    else
      stream.writeEmptyLine();
  }
  boundary();

  const std::string zipDigits = postnet::findAddressZip(job.lines);
  // No tracking code (a field of the mailing file missing): no Intelligent Mail barcode.
  const std::string routing = job.imbTracking.empty() ? std::string() : postnet::findAddressRouting(job.lines);
  // A left margin of 1.5 inches gives 1080 - 540 = 540 decipoints.
  const std::string indent = pcl::horizontalPosition(job.leftMarginInches * DecipointsPerInch - AddressIndentOffset);
  stream.write(pcl::verticalPosition(job.topMarginInches * DecipointsPerInch));
  stream.write(indent);
  boundary();

  // Each kind tests its own digits: an address ending in 11 digits has a routing code but no ZIP
  // digits, so it can get an Intelligent Mail bar code but no POSTNET one.
  const bool barCode = job.printBarCode && (job.barcodeKind == app::BarcodeKind::Imb ? !routing.empty() : !zipDigits.empty());
  if (barCode) {
    if (job.barcodeKind == app::BarcodeKind::Imb)
      writeImbBlock(stream, imb::encodeImb(job.imbTracking, routing));
    else
      writePostnetBlock(stream, zipDigits);
    boundary();
  }
  // Restores the full size after a small return address.
  stream.write(addressFont);
  // The bar code uses up the indent sent above, so the first address line needs it again.
  if (barCode) {
    stream.write(pcl::LeftEdge);
    stream.write(indent);
  }

  stream.writeLine(app::printerSafeText(job.lines[0]));
  for (std::size_t k = 1; k < job.lines.size(); ++k) {
    boundary();
    stream.write(indent);
    stream.writeLine(app::printerSafeText(job.lines[k]));
  }
  boundary();

  if (!job.attentionText.empty()) {
    const std::string attention = "ATTN: " + app::printerSafeText(job.attentionText);
    // A typed job ends this line before the form feed; a stored record's text runs straight into
    // it.
    if (job.source == AddressSource::Typed)
      stream.writeLine(attention);
    else
      stream.write(attention);
  }
  stream.write(pcl::PerforationSkipOn);  // every font escape switched it off
  stream.write(pcl::FormFeed);
}

}  // namespace markat::print

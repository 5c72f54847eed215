#include "model/render/EnvelopeFit.h"

#include "model/print/ByteSink.h"
#include "model/print/EnvelopeEngine.h"
#include "model/render/PclReader.h"
#include "model/render/RenderClient.h"

namespace markat::render {
namespace {

// The parts of an envelope that must fit, in the order a warning names them.
enum class Part { Address, BarCode, Attention };

const char* nameOf(Part part) {
  switch (part) {
    case Part::BarCode: return "the bar code";
    case Part::Attention: return "the attention line";
    default: return "the address";
  }
}

Part partOf(const TextRun& run) { return run.text.starts_with("ATTN: ") ? Part::Attention : Part::Address; }

std::string envelopeName(const PageSize& envelope) {
  const bool vowel = envelope.name.starts_with('A') || envelope.name.starts_with('a');
  return std::string(vowel ? "an " : "a ") + spokenName(envelope) + " envelope";
}

std::string warning(Part part, const char* where, const PageSize& envelope) {
  return std::string(nameOf(part)) + " runs past " + where + " of " + envelopeName(envelope) + " at these margins";
}

}  // namespace

std::optional<std::string> envelopeFitWarning(const print::EnvelopeJob& job, const PageSize& envelope) {
  print::StringSink bytes;
  print::printEnvelope(job, bytes);
  PageOptions options;
  options.envelope = envelope;
  const std::vector<Job> jobs = readPcl(bytes.bytes(), options);
  if (jobs.empty() || jobs[0].pages.empty()) return std::nullopt;
  const std::vector<Page>& pages = jobs[0].pages;
  // The return address comes first, above the address block: it is not the block's.
  const double blockTop = kTopMarginIn + job.topMarginInches - kLineIn;

  // Below the printer's bottom margin, or fed onto a next envelope by a line feed past the
  // end of this one.
  const double bottom = envelope.heightIn - kTopMarginIn + 1e-6;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const RasterRect& r : pages[p].rasters)
      if (p > 0 || r.yIn() + r.heightIn() > bottom) return warning(Part::BarCode, "the bottom", envelope);
    for (const TextRun& run : pages[p].texts)
      if (p > 0 || run.yIn > bottom) return warning(partOf(run), "the bottom", envelope);
  }
  const Page& page = pages[0];
  const double edge = envelope.widthIn - kLeftOriginIn + 1e-6;
  std::vector<TextRun> block;
  for (const TextRun& run : page.texts)
    if (run.yIn >= blockTop || partOf(run) == Part::Attention) block.push_back(run);
  const std::vector<double> widths = runWidths(block);
  for (Part part : {Part::Address, Part::BarCode, Part::Attention}) {
    if (part == Part::BarCode) {
      for (const RasterRect& r : page.rasters)
        if (r.xIn() + r.widthIn() > edge) return warning(part, "the right edge", envelope);
      continue;
    }
    for (std::size_t i = 0; i < block.size(); ++i)
      if (partOf(block[i]) == part && block[i].xIn + widths[i] > edge) return warning(part, "the right edge", envelope);
  }
  return std::nullopt;
}

}  // namespace markat::render

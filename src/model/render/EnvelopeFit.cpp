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

// Only the prefix tells an attention line; other text, the return address included, counts as the
// address.
Part partOf(const TextRun& run) { return run.text.starts_with("ATTN: ") ? Part::Attention : Part::Address; }

std::string envelopeName(const PageSize& envelope) {
  const bool vowel = envelope.name.starts_with('A') || envelope.name.starts_with('a');
  return std::string(vowel ? "an " : "a ") + spokenName(envelope) + " envelope";
}

std::string warning(Part part, const char* where, const PageSize& envelope) {
  return std::string(nameOf(part)) + " runs past " + where + " of " + envelopeName(envelope) + " at these margins";
}

// No face's letters reach further below their baseline, in ems: a line further up needs no
// measuring to be known to stay on the envelope.
constexpr double kDeepestEm = 0.3;
constexpr double kSlackIn = 1e-6;

// The part of the first run whose letters the printer cuts at the envelope's bottom.
std::optional<Part> cutAtTheBottom(const std::vector<TextRun>& texts, const PageSize& envelope) {
  std::vector<TextRun> low;
  for (const TextRun& run : texts)
    if (run.yIn + kDeepestEm * run.sizePt / 72 > envelope.heightIn) low.push_back(run);
  const std::vector<double> depths = runInkDepths(low);
  for (std::size_t i = 0; i < low.size(); ++i)
    if (low[i].yIn + depths[i] > envelope.heightIn + kSlackIn) return partOf(low[i]);
  return std::nullopt;
}

// The run without its last character: where that character starts is its width.
TextRun withoutLastCharacter(TextRun run) {
  while (!run.text.empty() && (static_cast<unsigned char>(run.text.back()) & 0xC0) == 0x80) run.text.pop_back();
  if (!run.text.empty()) run.text.pop_back();
  return run;
}

// What a page after the first carries, or (a blank one) the part whose line end fed it.
Part partOnTheNextEnvelope(const std::vector<Page>& pages) {
  for (std::size_t p = 1; p < pages.size(); ++p) {
    if (!pages[p].rasters.empty()) return Part::BarCode;
    if (!pages[p].texts.empty()) return partOf(pages[p].texts.front());
  }
  return pages[0].texts.empty() ? Part::Address : partOf(pages[0].texts.back());
}

}  // namespace

std::optional<std::string> envelopeFitWarning(const print::EnvelopeJob& job, const PageSize& envelope) {
  print::StringSink bytes;
  print::printEnvelope(job, bytes);
  return envelopeFitWarning(bytes.bytes(), job.topMarginInches, envelope);
}

std::optional<std::string> envelopeFitWarning(std::string_view envelopeBytes, double topMarginInches,
                                              const PageSize& envelope) {
  PageOptions options;
  options.envelope = envelope;
  const std::vector<Job> jobs = readPcl(envelopeBytes, options);
  if (jobs.empty() || jobs[0].pages.empty()) return std::nullopt;
  const std::vector<Page>& pages = jobs[0].pages;
  if (pages.size() > 1) return warning(partOnTheNextEnvelope(pages), "the bottom", envelope);
  const Page& page = pages[0];
  if (const std::optional<Part> cut = cutAtTheBottom(page.texts, envelope)) return warning(*cut, "the bottom", envelope);

  // The return address comes first, above the address block: it is not the block's.
  const double blockTop = kTopMarginIn + topMarginInches - kLineIn;
  const double edge = envelope.widthIn - kLeftOriginIn - kSlackIn;
  std::vector<TextRun> lastStarts;  // each run of the block up to its last character
  std::vector<Part> parts;
  for (const TextRun& run : page.texts)
    if (run.yIn >= blockTop || partOf(run) == Part::Attention) {
      lastStarts.push_back(withoutLastCharacter(run));
      parts.push_back(partOf(run));
    }
  const std::vector<double> widths = runWidths(lastStarts);
  for (Part part : {Part::Address, Part::BarCode, Part::Attention}) {
    if (part == Part::BarCode) {
      for (const RasterRect& r : page.rasters)
        if (r.xIn() + r.widthIn() > envelope.widthIn + kSlackIn) return warning(part, "the right edge", envelope);
      continue;
    }
    for (std::size_t i = 0; i < lastStarts.size(); ++i)
      if (parts[i] == part && lastStarts[i].xIn + widths[i] >= edge) return warning(part, "the right edge", envelope);
  }
  return std::nullopt;
}

}  // namespace markat::render

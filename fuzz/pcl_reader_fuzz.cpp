// The PCL reader on arbitrary bytes, as `markat render` reads a capture file: it never
// fails, stops at its page limit, and gives pages of a size with finite marks on them;
// rules that box labels of the outline's size become outlines of that shape.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/render/PclReader.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace markat::render;
  constexpr std::size_t kPageLimit = 20;
  PageOptions options;
  options.labelOutline = LabelOutline{2.625, 1, 0.0625, 0.0625, 0, 0};
  const std::vector<Job> jobs = readPcl(std::string_view(reinterpret_cast<const char*>(data), size), options, kPageLimit);
  const ReadPages read = pagesOfJobs(jobs);
  require(read.pages.size() <= kPageLimit + 1);
  for (const Page& page : read.pages) {
    require(page.size.widthIn > 0 && page.size.heightIn > 0 && finite(page.size.widthIn, page.size.heightIn));
    for (const TextRun& run : page.texts) require(finite(run.xIn, run.yIn) && run.sizePt > 0);
    for (const Rule& rule : page.rules) {
      require(rule.widthIn > 0 && rule.heightIn > 0 && finite(rule.xIn, rule.yIn));
      require(rule.grey >= 0 && rule.grey <= 1 && rule.clipRightIn > rule.clipLeftIn);
    }
    for (const OutlineShape& outline : page.outlines) {
      require(finite(outline.xIn, outline.yIn) && outline.lineIn > 0);
      require(outline.shape.widthIn == options.labelOutline->widthIn);
    }
  }
  return 0;
}

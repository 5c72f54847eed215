#pragma once
// The program's side of the renderer: reads PCL into pages here, and has the module
// markat_render.so draw them to a file, or markat_print.so print them through CUPS (each
// opened on first use, so cairo and fontconfig load only then, and libcups only to print).
#include <string>
#include <string_view>
#include <vector>

#include "model/render/PageModel.h"
#include "model/render/PagePaths.h"

namespace markat::render {

enum class OutputFormat { Pdf, Png };

struct RenderOptions {
  PageOptions pages;  // the envelope size and the listing paper
  int dpi = 300;      // PNG only
  // Each file on disk before it replaces the old one. A port's output is the job's only
  // copy; a file made again from a capture at will need not wait for the disk.
  bool durable = true;
};

struct RenderReport {
  bool ok = false;
  std::string reason;                     // why not, when !ok
  std::vector<std::string> filesWritten;  // PDF: path; PNG: one file per page
  int pageCount = 0;
  int cupsJobId = 0;
  std::vector<SkippedEscape> skipped;     // escapes the renderer does not know, of all jobs
  // Files at the names of an earlier job's PNG pages, left because MARKAT did not write them.
  std::vector<std::string> keptFiles;
};

// The most pages a rendering writes, and the most PNG files: a few bytes of input can ask
// for pages without end.
inline constexpr std::size_t MaxRenderedPages = 10000;
inline constexpr std::size_t MaxPngFiles = 1000;

// Every job of the bytes (several appended jobs give one document of all their pages).
RenderReport renderToFile(std::string_view pcl, OutputFormat format, const std::string& path,
                          const RenderOptions& options = {});
RenderReport printThroughCups(std::string_view pcl, const std::string& queue, const RenderOptions& options,
                              const std::string& title);

// The same for pages already read. A PNG rendering of more than MaxPngFiles pages, or of
// more than one page into a stream, is refused.
RenderReport renderPagesToFile(const std::vector<Page>& pages, OutputFormat format, const std::string& path,
                               const RenderOptions& options = {});
RenderReport printPagesThroughCups(const std::vector<Page>& pages, const std::string& queue, const std::string& title);

}  // namespace markat::render

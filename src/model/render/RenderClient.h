#pragma once
// The program's side of the renderer: reads PCL into pages here, and has the module
// markat_render.so draw them to a file, or markat_print.so print them through CUPS (each
// opened on first use, so cairo and fontconfig load only then, and libcups only to print).
#include <functional>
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

// Where a job that CUPS took stands once it has been followed.
enum class JobStanding { Printed, NotYetPrinted, Held, QueueStopped };

struct RenderReport {
  bool ok = false;
  std::string reason;                     // why not, when !ok
  std::vector<std::string> filesWritten;  // PDF: path; PNG: one file per page
  int pageCount = 0;
  int cupsJobId = 0;
  std::string cupsJobName;                // "QUEUE-ID"
  JobStanding standing = JobStanding::Printed;
  bool mediaRefused = false;              // the queue does not take the page's media
  std::vector<SkippedEscape> skipped;     // escapes the renderer does not know, of all jobs
  // Files at the names of an earlier job's PNG pages, left because MARKAT did not write them.
  std::vector<std::string> keptFiles;
};

// The most pages a rendering writes, and the most PNG files: a few bytes of input can ask
// for pages without end.
inline constexpr std::size_t MaxRenderedPages = 10000;
inline constexpr std::size_t MaxPngFiles = 1000;

// How a print through CUPS waits: the scheduler's time to answer, how long the job is
// followed, and a check called while it waits, whose throw gives the print up (the job
// is cancelled) and comes out of the call.
struct PrintWaits {
  int schedulerTimeoutMs = 10000;
  int followMs = 30000;
  std::function<void()> check;
};

// Every job of the bytes (several appended jobs give one document of all their pages).
RenderReport renderToFile(std::string_view pcl, OutputFormat format, const std::string& path,
                          const RenderOptions& options = {});
RenderReport printThroughCups(std::string_view pcl, const std::string& queue, const RenderOptions& options,
                              const std::string& title, const PrintWaits& waits = {});

// How far each run reaches from its start, in inches: a fixed-pitch run by its pitch, a
// proportional one by its face as the renderer draws it (0 when the renderer cannot load).
std::vector<double> runWidths(const std::vector<TextRun>& runs);
// How far the letters of each run reach below its baseline, in inches, by its face as the
// renderer draws it (0 when the renderer cannot load).
std::vector<double> runInkDepths(const std::vector<TextRun>& runs);

// The same for pages already read. A PNG rendering of more than MaxPngFiles pages, or of
// more than one page into a stream, is refused.
RenderReport renderPagesToFile(const std::vector<Page>& pages, OutputFormat format, const std::string& path,
                               const RenderOptions& options = {});
RenderReport printPagesThroughCups(const std::vector<Page>& pages, const std::string& queue, const std::string& title,
                                   const PrintWaits& waits = {});

}  // namespace markat::render

#include "model/render/RenderClient.h"

#include <memory>
#include <mutex>

#include "model/render/FontFaces.h"
#include "model/render/PagePaths.h"
#include "model/render/PclReader.h"
#include "model/render/RenderModuleAbi.h"
#include "model/render/StalePages.h"
#include "platform/FileReplacement.h"
#include "platform/LoadedModule.h"

namespace markat::render {
namespace {

struct Module {
  std::unique_ptr<platform::LoadedModule> library;
  void* entry = nullptr;
  std::string problem;
};

// Opened once, at its first use, and kept for the rest of the run: markat_render for files,
// markat_print (which brings libcups) only when a job goes to CUPS.
Module& openedOnce(const char* name, const char* entry, Module& loaded, std::once_flag& once) {
  std::call_once(once, [&] {
    loaded.library = platform::LoadedModule::open(name, loaded.problem);
    if (!loaded.library) return;
    loaded.entry = loaded.library->symbol(entry);
    if (!loaded.entry)
      loaded.problem = std::string("the module markat_") + name + ".so lacks " + entry + ": it is not this program's";
  });
  return loaded;
}

Module& renderModule() {
  static Module loaded;
  static std::once_flag once;
  return openedOnce("render", "markat_render_to_file_v3", loaded, once);
}

Module& printModule() {
  static Module loaded;
  static std::once_flag once;
  return openedOnce("print", "markat_render_print_v1", loaded, once);
}

// The pages as the module's plain structs; the strings stay owned by the pages.
struct Document {
  explicit Document(const std::vector<Page>& pages) {
    texts.resize(pages.size());
    rects.resize(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const TextRun& run : pages[p].texts) {
        const FontFace& face = fontFaceOfKey(run.face);
        texts[p].push_back({run.xIn, run.yIn, run.sizePt, run.fixedPitch ? run.pitchCpi : 0.0, face.family.data(),
                            face.bold ? 1 : 0, run.text.c_str()});
      }
      for (const RasterRect& r : pages[p].rasters) rects[p].push_back({r.xIn(), r.yIn(), r.widthIn(), r.heightIn()});
      media.emplace_back(pages[p].size.ippMedia);
    }
    for (std::size_t p = 0; p < pages.size(); ++p)
      abiPages.push_back({pages[p].size.widthIn, pages[p].size.heightIn, media[p].c_str(), texts[p].data(),
                          texts[p].size(), rects[p].data(), rects[p].size()});
    document = {abiPages.data(), abiPages.size()};
  }
  std::vector<std::vector<markat_render_text_v1>> texts;
  std::vector<std::vector<markat_render_rect_v1>> rects;
  std::vector<std::string> media;
  std::vector<markat_render_page_v1> abiPages;
  markat_render_document_v1 document{};
};

std::vector<Page> allPages(const std::vector<Job>& jobs, RenderReport& report) {
  ReadPages read = pagesOfJobs(jobs);
  report.skipped = std::move(read.skipped);
  return std::move(read.pages);
}

void merge(RenderReport& into, RenderReport&& from) {
  into.ok = from.ok;
  into.reason = std::move(from.reason);
  into.filesWritten = std::move(from.filesWritten);
  into.pageCount = from.pageCount;
  into.cupsJobId = from.cupsJobId;
  into.keptFiles = std::move(from.keptFiles);
}

}  // namespace

RenderReport renderPagesToFile(const std::vector<Page>& pages, OutputFormat format, const std::string& path,
                               const RenderOptions& options) {
  RenderReport report;
  report.pageCount = static_cast<int>(pages.size());
  if (pages.empty()) {
    report.reason = "the job prints no page";
    return report;
  }
  if (format == OutputFormat::Png && pages.size() > MaxPngFiles) {
    report.reason = "the job has " + std::to_string(pages.size()) + " pages, more than the " +
                    std::to_string(MaxPngFiles) + " PNG files a rendering writes";
    return report;
  }
  const bool stream = platform::isStreamOutput(path);
  if (format == OutputFormat::Png && stream && pages.size() > 1) {
    report.reason = path + " takes one PNG page, and the job has " + std::to_string(pages.size());
    return report;
  }
  Module& m = renderModule();
  if (!m.entry) {
    report.reason = m.problem;
    return report;
  }
  Document document(pages);
  markat_render_result_v1 result{};
  reinterpret_cast<markat_render_to_file_v3_fn>(m.entry)(
      &document.document, format == OutputFormat::Pdf ? MARKAT_RENDER_PDF : MARKAT_RENDER_PNG, path.c_str(),
      options.dpi, options.durable ? MARKAT_RENDER_SYNC : 0, &result);
  report.ok = result.ok == 1;
  if (!report.ok) {
    report.reason = result.reason;
    return report;
  }
  for (int i = 0; i < result.files_written; ++i)
    report.filesWritten.push_back(format == OutputFormat::Pdf ? path : pngPagePath(path, i, result.files_written));
  if (format == OutputFormat::Png && !stream) report.keptFiles = removeStalePages(path, result.files_written);
  return report;
}

RenderReport printPagesThroughCups(const std::vector<Page>& pages, const std::string& queue, const std::string& title) {
  RenderReport report;
  report.pageCount = static_cast<int>(pages.size());
  if (pages.empty()) {
    report.reason = "the job prints no page";
    return report;
  }
  Module& m = printModule();
  if (!m.entry) {
    report.reason = m.problem;
    return report;
  }
  Document document(pages);
  markat_render_result_v1 result{};
  reinterpret_cast<markat_render_print_v1_fn>(m.entry)(&document.document, queue.c_str(), title.c_str(), &result);
  report.ok = result.ok == 1;
  report.cupsJobId = result.cups_job_id;
  if (!report.ok) report.reason = result.reason;
  return report;
}

RenderReport renderToFile(std::string_view pcl, OutputFormat format, const std::string& path,
                          const RenderOptions& options) {
  RenderReport report;
  std::vector<Page> pages = allPages(readPcl(pcl, options.pages), report);
  merge(report, renderPagesToFile(pages, format, path, options));
  return report;
}

RenderReport printThroughCups(std::string_view pcl, const std::string& queue, const RenderOptions& options,
                              const std::string& title) {
  RenderReport report;
  std::vector<Page> pages = allPages(readPcl(pcl, options.pages), report);
  merge(report, printPagesThroughCups(pages, queue, title));
  return report;
}

}  // namespace markat::render

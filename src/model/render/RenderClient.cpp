/*
 * Turns PCL or ready pages into a PDF, PNG files or a CUPS job by way of two modules loaded at run
 * time and called through C functions. The PCL entry points read the pages first and then call the
 * page entry points, which refuse what cannot be done, open their module, lay the pages out as
 * plain structs and turn the module's result into a RenderReport. The measuring functions take the
 * same road with a one-page document. The two loaded modules are the only state that lasts between
 * calls, and a module that cannot be used ends in a reason or, for measures, in zeros.
 */
#include "model/render/RenderClient.h"

#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <sstream>

#include "model/render/FontFaces.h"
#include "model/render/PagePaths.h"
#include "model/render/PageSizes.h"
#include "model/render/PclReader.h"
#include "model/render/RenderModuleAbi.h"
#include "model/render/StalePages.h"
#include "platform/FileReplacement.h"
#include "platform/LoadedModule.h"

namespace markat::render {
namespace {

// Either library and entry are both set, or both are null and callers show problem as the reason.
struct Module {
  std::unique_ptr<platform::LoadedModule> library;
  void* entry = nullptr;
  std::string problem;
};

// Opened once, at its first use, and kept for the rest of the run: markat_render for files,
// markat_print (which brings libcups) only when a job goes to CUPS. A module left from another
// build that lacks any function this program calls is refused whole, so that a missing measure
// never passes for a width or depth of nothing.
Module& openedOnce(const char* name, std::initializer_list<const char*> entries, Module& loaded, std::once_flag& once) {
  // A failed opening also uses up the flag, so later calls get the same problem back without
  // another try.
  std::call_once(once, [&] {
    loaded.library = platform::LoadedModule::open(name, loaded.problem);
    if (!loaded.library) return;
    for (const char* entry : entries) {
      if (loaded.library->symbol(entry)) continue;
      loaded.problem = std::string("the module markat_") + name + ".so lacks " + entry + ": it is not this program's";
      // Dropping the library here matters to measuredByModule, which tests library and not entry.
      loaded.library.reset();
      return;
    }
    // The first name listed becomes entry, and callers cast it to a fixed function type, so the
    // order of the list counts.
    loaded.entry = loaded.library->symbol(*entries.begin());
  });
  return loaded;
}

Module& renderModule() {
  static Module loaded;
  static std::once_flag once;
  // The two measures are looked up again by name in measuredByModule; a name changed there must
  // change here too, or its absence would show only as zeros.
  return openedOnce("render", {"markat_render_to_file_v4", "markat_render_measure_v2", "markat_render_ink_depth_v1"},
                    loaded, once);
}

Module& printModule() {
  static Module loaded;
  static std::once_flag once;
  return openedOnce("print", {"markat_render_print_v3"}, loaded, once);
}

// The pages as the module's plain structs; the strings stay owned by the pages.
struct Document {
  // The structs point into the pages and into this object's own vectors, so the pages must outlive
  // it unchanged, and a copy would still point into the object it was copied from.
  explicit Document(const std::vector<Page>& pages) {
    texts.resize(pages.size());
    rects.resize(pages.size());
    rules.resize(pages.size());
    outlines.resize(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const TextRun& run : pages[p].texts) {
        // A pitch of 0 tells the module that the run is proportional, whatever pitchCpi holds.
        const FontFace& face = fontFaceOfKey(run.face);
        texts[p].push_back({run.xIn, run.yIn, run.sizePt, run.fixedPitch ? run.pitchCpi : 0.0, face.family.data(),
                            face.bold ? 1 : 0, run.text.c_str()});
      }
      for (const RasterRect& r : pages[p].rasters) rects[p].push_back({r.xIn(), r.yIn(), r.widthIn(), r.heightIn()});
      for (const Rule& r : pages[p].rules)
        rules[p].push_back({r.xIn, r.yIn, r.widthIn, r.heightIn, r.grey, r.clipLeftIn, r.clipRightIn});
      for (const OutlineShape& o : pages[p].outlines)
        outlines[p].push_back({o.xIn, o.yIn, o.shape.widthIn, o.shape.heightIn, o.shape.cornerXIn, o.shape.cornerYIn,
                               o.shape.cdRadiusIn, o.shape.holeIn, o.lineIn, o.grey, o.clipLeftIn, o.clipRightIn});
      // Kept as strings of the document's own, so that c_str gives the module a terminated name.
      media.emplace_back(pages[p].size.ippMedia);
    }
    // A second loop, because media may move its strings as it grows, and a pointer taken in the
    // first loop could then dangle. For the same reason the address of abiPages is taken only once
    // it is full.
    for (std::size_t p = 0; p < pages.size(); ++p)
      abiPages.push_back({pages[p].size.widthIn, pages[p].size.heightIn, media[p].c_str(), texts[p].data(),
                          texts[p].size(), rects[p].data(), rects[p].size(), rules[p].data(), rules[p].size(),
                          outlines[p].data(), outlines[p].size()});
    document = {abiPages.data(), abiPages.size()};
  }
  std::vector<std::vector<markat_render_text_v1>> texts;
  std::vector<std::vector<markat_render_rect_v1>> rects;
  std::vector<std::vector<markat_render_rule_v1>> rules;
  std::vector<std::vector<markat_render_outline_v1>> outlines;
  std::vector<std::string> media;
  std::vector<markat_render_page_v2> abiPages;
  markat_render_document_v2 document{};
};

std::vector<Page> allPages(const std::vector<Job>& jobs, RenderReport& report) {
  ReadPages read = pagesOfJobs(jobs);
  report.skipped = std::move(read.skipped);
  return std::move(read.pages);
}

// Takes over the outcome of the page functions but leaves skipped alone: allPages has already put
// it in the target, and the page functions don't set it. A new field in the report that they do
// set has to be added here.
void merge(RenderReport& into, RenderReport&& from) {
  into.ok = from.ok;
  into.reason = std::move(from.reason);
  into.filesWritten = std::move(from.filesWritten);
  into.pageCount = from.pageCount;
  into.cupsJobId = from.cupsJobId;
  into.keptFiles = std::move(from.keptFiles);
  into.cupsJobName = std::move(from.cupsJobName);
  into.standing = from.standing;
  into.mediaRefused = from.mediaRefused;
}

// The check of the waits across the module's C boundary: what it throws is kept here and
// thrown again once the module has returned.
struct CheckAcrossModule {
  // Points at the caller's function, which must live until the module returns; an empty one counts
  // as a check that passes.
  const std::function<void()>* check;
  std::exception_ptr thrown;
  static int call(void* self) {
    auto* me = static_cast<CheckAcrossModule*>(self);
    // After the first throw the check isn't run again, so the first exception is the one kept.
    if (me->thrown) return 1;
    try {
      if (*me->check) (*me->check)();
      return 0;
    } catch (...) {
      me->thrown = std::current_exception();
      return 1;
    }
  }
};

// Any value other than the three named reads as Printed, so a further standing needs a case of its
// own.
JobStanding standingOf(int standing) {
  switch (standing) {
    case MARKAT_PRINT_NOT_YET:
      return JobStanding::NotYetPrinted;
    case MARKAT_PRINT_HELD:
      return JobStanding::Held;
    case MARKAT_PRINT_QUEUE_STOPPED:
      return JobStanding::QueueStopped;
    default:
      return JobStanding::Printed;
  }
}

// The media names a queue listed, as --envelope and --paper name them where they can.
std::string mediaNames(const char* ippNames) {
  // Names are split at white space, and one that matches no known page size is shown as it came:
  // "a b" with neither known gives "a, b".
  std::istringstream in(ippNames);
  std::string name, named;
  while (in >> name) {
    std::string shown = name;
    for (const PageSize& size : pageSizes())
      if (size.ippMedia == name) shown = spokenName(size);
    named += (named.empty() ? "" : ", ") + shown;
  }
  return named;
}

// The module's measure of each of the runs picked, by its function of type Measure named
// symbol (0s when the renderer cannot load).
template <class Measure>
std::vector<double> measuredByModule(const char* symbol, const std::vector<TextRun>& runs,
                                     const std::vector<std::size_t>& picked) {
  // One value for each index in picked, in that order, and not for each run.
  std::vector<double> found(picked.size(), 0);
  // Leaves before the module is opened, so text in fixed pitch alone can be measured without it.
  if (picked.empty()) return found;
  Module& m = renderModule();
  void* measure = m.library ? m.library->symbol(symbol) : nullptr;
  if (!measure) return found;
  std::vector<Page> texts(1);  // outlives the document, which points into it
  // All on one page, so that the module gets a single unbroken array.
  for (std::size_t i : picked) texts[0].texts.push_back(runs[i]);
  Document document(texts);
  reinterpret_cast<Measure>(measure)(document.texts[0].data(), picked.size(), found.data());
  return found;
}

}  // namespace

// Widths in inches, in the order of runs. Fixed pitch is worked out here from the character count;
// only the proportional runs go to the module.
std::vector<double> runWidths(const std::vector<TextRun>& runs) {
  std::vector<double> widths(runs.size(), 0);
  std::vector<std::size_t> proportional;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].fixedPitch) {
      std::size_t characters = 0;
      // UTF-8 continuation bytes (0x80 to 0xBF) are left out, so a two-byte "é" counts once.
      // Twelve characters at 10 per inch come to 1.2 inches.
      for (char c : runs[i].text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      widths[i] = static_cast<double>(characters) / runs[i].pitchCpi;
    } else {
      proportional.push_back(i);
    }
  }
  const std::vector<double> found = measuredByModule<markat_render_measure_v2_fn>("markat_render_measure_v2", runs, proportional);
  // Puts each measure back at its run: with runs 1 and 2 proportional, found[0] goes to widths[1]
  // and found[1] to widths[2].
  for (std::size_t k = 0; k < proportional.size(); ++k) widths[proportional[k]] = found[k];
  return widths;
}

// Fixed-pitch runs go to the module too, since the pitch tells nothing about how deep the ink
// reaches. As every index is picked in order, the result needs no putting back.
std::vector<double> runInkDepths(const std::vector<TextRun>& runs) {
  std::vector<std::size_t> all(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) all[i] = i;
  return measuredByModule<markat_render_ink_depth_v1_fn>("markat_render_ink_depth_v1", runs, all);
}

RenderReport renderPagesToFile(const std::vector<Page>& pages, OutputFormat format, const std::string& path,
                               const RenderOptions& options) {
  RenderReport report;
  report.pageCount = static_cast<int>(pages.size());
  if (pages.empty()) {
    report.reason = "the job prints no page";
    return report;
  }
  // A job of exactly MaxPngFiles pages still passes.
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
  // Zeroed, so a result the module never fills in reads as a failure.
  markat_render_result_v1 result{};
  reinterpret_cast<markat_render_to_file_v4_fn>(m.entry)(
      &document.document, format == OutputFormat::Pdf ? MARKAT_RENDER_PDF : MARKAT_RENDER_PNG, path.c_str(),
      options.dpi, options.durable ? MARKAT_RENDER_SYNC : 0, &result);
  report.ok = result.ok == 1;
  if (!report.ok) {
    report.reason = result.reason;
    return report;
  }
  // PNG names are rebuilt from the page index and the number of files, so pngPagePath has to agree
  // with the names the module writes.
  for (int i = 0; i < result.files_written; ++i)
    report.filesWritten.push_back(format == OutputFormat::Pdf ? path : pngPagePath(path, i, result.files_written));
  // Reached only after a successful rendering, so a failed one removes no earlier pages.
  if (format == OutputFormat::Png && !stream) report.keptFiles = removeStalePages(path, result.files_written);
  return report;
}

RenderReport printPagesThroughCups(const std::vector<Page>& pages, const std::string& queue, const std::string& title,
                                   const PrintWaits& waits) {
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
  CheckAcrossModule check{&waits.check, nullptr};
  // The address of check travels as the plain pointer that call casts back, so its type must stay
  // CheckAcrossModule.
  const markat_print_options_v2 options{waits.schedulerTimeoutMs, waits.followMs, &CheckAcrossModule::call, &check};
  markat_print_result_v2 result{};
  reinterpret_cast<markat_render_print_v3_fn>(m.entry)(&document.document, queue.c_str(), title.c_str(), &options,
                                                       &result);
  // Comes before the result is read: when the check threw, the caller gets its exception and no
  // report.
  if (check.thrown) std::rethrow_exception(check.thrown);
  report.ok = result.ok == 1;
  // Job number, name and standing are copied whether or not the printing succeeded.
  report.cupsJobId = result.cups_job_id;
  report.cupsJobName = result.job_name;
  report.standing = standingOf(result.standing);
  report.mediaRefused = result.media_refused == 1;
  if (!report.ok) report.reason = result.reason;
  // Replaces the module's bare reason with a sentence that keeps it in brackets and adds the media
  // the queue listed. The size named is that of the first page, even if later pages differ.
  if (report.mediaRefused) {
    const PageSize& size = pages.front().size;
    const bool envelope = size.kind == PageKind::Envelope;
    report.reason = "the printer takes no " + spokenName(size) +
                    (envelope ? " envelope (" : " paper (") + std::string(result.reason) + "), only " +
                    mediaNames(result.media_supported);
  }
  return report;
}

RenderReport renderToFile(std::string_view pcl, OutputFormat format, const std::string& path,
                          const RenderOptions& options) {
  RenderReport report;
  // Read without a page limit, so every page of the job is held in memory at once.
  std::vector<Page> pages = allPages(readPcl(pcl, options.pages), report);
  merge(report, renderPagesToFile(pages, format, path, options));
  return report;
}

// The escapes skipped in reading are in the report even when the printing fails, but not when the
// check in waits throws, since no report is returned then.
RenderReport printThroughCups(std::string_view pcl, const std::string& queue, const RenderOptions& options,
                              const std::string& title, const PrintWaits& waits) {
  RenderReport report;
  std::vector<Page> pages = allPages(readPcl(pcl, options.pages), report);
  merge(report, printPagesThroughCups(pages, queue, title, waits));
  return report;
}

}  // namespace markat::render

// The C interface of markat_render.so: drawing to files. Nothing is thrown across it.
#include <exception>
#include <string>
#include <type_traits>

#include "model/render/PagePaths.h"
#include "model/render/RenderModuleAbi.h"
#include "model/render/drawing/CairoPages.h"
#include "model/render/drawing/ModuleResult.h"

using namespace markat::render;
using drawing::fail;

namespace {

// A measure that fails gives 0 for every text: nothing may escape into the program.
void measuredOrNothing(void (*measure)(const markat_render_text_v1*, size_t, double*),
                       const markat_render_text_v1* texts, size_t count, double* results) {
  // Without an array there is nowhere to put even the zeros.
  if (!results) return;
  try {
    measure(texts, count, results);
  } catch (...) {
    // Every entry is cleared, as the measure may have filled some of them before it threw.
    for (size_t i = 0; i < count; ++i) results[i] = 0;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void markat_render_measure_v2(const markat_render_text_v1* texts,
                                                                                size_t count, double* widths_in) {
  measuredOrNothing(drawing::measureTexts, texts, count, widths_in);
}

extern "C" __attribute__((visibility("default"))) void markat_render_ink_depth_v1(const markat_render_text_v1* texts,
                                                                                  size_t count, double* depths_in) {
  measuredOrNothing(drawing::measureInkDepths, texts, count, depths_in);
}

// Renders in memory first and writes afterwards; each failure ends in fail, which leaves
// files_written as it stood.
extern "C" __attribute__((visibility("default"))) void markat_render_to_file_v4(
    const markat_render_document_v2* document, int format, const char* path, int dpi, int flags,
    markat_render_result_v1* result) {
  // With no result there is no way to report a failure, so nothing is drawn either.
  if (!result) return;
  *result = markat_render_result_v1{};
  try {
    if (!document || !path || !*path) return fail(result, "no document or no file name");
    std::string reason;
    std::string bytes;
    const bool sync = (flags & MARKAT_RENDER_SYNC) != 0;
    if (format == MARKAT_RENDER_PDF) {
      // The second call runs only when the whole PDF has been rendered, so a failed drawing leaves
      // the file at path untouched.
      if (!drawing::renderPdf(*document, bytes, reason) || !drawing::replaceFile(path, bytes, sync, reason))
        return fail(result, reason);
      result->files_written = 1;
    } else if (format == MARKAT_RENDER_PNG) {
      // Refused here, since the loop below would write nothing and still end with ok set.
      if (document->page_count == 0) return fail(result, "the job prints no page");
      int pages = static_cast<int>(document->page_count);
      // Taken from the job's path rather than each page's file name, so all pages of one job carry
      // the same mark.
      const std::string mark = pageMarkOf(path);
      for (int p = 0; p < pages; ++p) {
        std::string file = pngPagePath(path, p, pages);
        // A dpi of 0 or less means 300.
        if (!drawing::renderPng(document->pages[p], dpi > 0 ? dpi : 300, mark, bytes, reason) ||
            !drawing::replaceFile(file, bytes, sync, reason))
          return fail(result, reason);
        // Counted once the page's file is written: if the third of five pages fails, ok is 0,
        // files_written is 2 and those two files stay.
        result->files_written = p + 1;
      }
    } else {
      return fail(result, "unknown output format " + std::to_string(format));
    }
    result->ok = 1;
  } catch (const std::exception& e) {
    // fail allocates nothing, so this works even after a failed allocation; a long text is cut to
    // the reason field.
    fail(result, e.what());
  } catch (...) {
    fail(result, "the renderer failed");
  }
}

// The program calls these through the types of RenderModuleAbi.h; keep them in step.
static_assert(std::is_same_v<decltype(&markat_render_measure_v2), markat_render_measure_v2_fn>);
// Names with C linkage carry no parameter types, so linking would not notice a changed signature.
static_assert(std::is_same_v<decltype(&markat_render_ink_depth_v1), markat_render_ink_depth_v1_fn>);
static_assert(std::is_same_v<decltype(&markat_render_to_file_v4), markat_render_to_file_v4_fn>);

// The C interface of markat_print.so: the document as PDF, submitted to CUPS. Apart from
// markat_render.so so that only printing loads libcups. Nothing is thrown across it.
#include <exception>
#include <string>
#include <type_traits>

#include "model/render/RenderModuleAbi.h"
#include "model/render/drawing/CairoPages.h"
#include "model/render/drawing/CupsJob.h"
#include "model/render/drawing/ModuleResult.h"

using namespace markat::render;
using drawing::fail;

extern "C" __attribute__((visibility("default"))) void markat_render_print_v3(
    const markat_render_document_v2* document, const char* queue, const char* title,
    const markat_print_options_v2* options, markat_print_result_v2* result) {
  if (!result) return;
  *result = markat_print_result_v2{};
  try {
    if (!document || document->page_count == 0) return fail(result, "the job prints no page");
    if (!options) return fail(result, "no print options");
    std::string reason, pdf;
    if (!drawing::renderPdf(*document, pdf, reason)) return fail(result, reason);
    const std::string media = drawing::mediaOfPage(document->pages[0]);
    drawing::submitToCups(pdf, queue, title, media.c_str(), *options, *result);
  } catch (const std::exception& e) {
    fail(result, e.what());
  } catch (...) {
    fail(result, "the renderer failed");
  }
}

// The program calls this through the type of RenderModuleAbi.h; keep them in step.
static_assert(std::is_same_v<decltype(&markat_render_print_v3), markat_render_print_v3_fn>);

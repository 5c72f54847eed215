#pragma once
// Printing, in markat_print.so only: the one part of the drawing that needs libcups.
#include <string>

#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

// The media a page is asked for on: a paper of its own size goes by the standard name of
// its size where it has one (A5 as iso_a5_148x210mm, as queues list it), within libcups's
// half millimetre; by its custom name only otherwise.
std::string mediaOfPage(const markat_render_page_v2& page);

// The PDF submitted to CUPS with the given media, once the queue is known to take it,
// then followed until it is printed, fails or the time set runs out; the outcome in result.
void submitToCups(const std::string& pdf, const char* queue, const char* title, const char* media,
                  const markat_print_options_v2& options, markat_print_result_v2& result);

}  // namespace markat::render::drawing

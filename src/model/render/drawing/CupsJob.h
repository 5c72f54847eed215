#pragma once
// Printing, in markat_print.so only: the one part of the drawing that needs libcups.
#include <string>

#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

// The PDF submitted to CUPS with the given media, once the queue is known to take it,
// then followed until it is printed, fails or the time set runs out; the outcome in result.
void submitToCups(const std::string& pdf, const char* queue, const char* title, const char* media,
                  const markat_print_options_v2& options, markat_print_result_v2& result);

}  // namespace markat::render::drawing

#pragma once
// Printing, in markat_print.so only: the one part of the drawing that needs libcups.
#include <string>

namespace markat::render::drawing {

// The PDF submitted to CUPS with the media of the first page; the job id, or 0 with reason.
int submitToCups(const std::string& pdf, const char* queue, const char* title, const char* media, std::string& reason);

}  // namespace markat::render::drawing

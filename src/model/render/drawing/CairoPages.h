#pragma once
// The drawing side of the module: pages of the C interface through cairo into PDF bytes,
// PDF and PNG files, and a CUPS job. Fontconfig is set up by the first text drawn.
#include <string>

#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

// The whole document as PDF; false with reason set when cairo fails.
bool renderPdf(const markat_render_document_v1& document, std::string& pdf, std::string& reason);
// One page as PNG bytes at dpi.
bool renderPng(const markat_render_page_v1& page, int dpi, std::string& png, std::string& reason);
// bytes put at path atomically: a temporary file beside it, renamed over it.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& reason);
// The PDF submitted to CUPS with the media of the first page; the job id, or 0 with reason.
int submitToCups(const std::string& pdf, const char* queue, const char* title, const char* media, std::string& reason);

}  // namespace markat::render::drawing

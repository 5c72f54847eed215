#pragma once
// The drawing side of the modules: pages of the C interface through cairo into PDF bytes
// and PDF and PNG files. The fonts are set up by the first document drawn.
#include <string>

#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

// The whole document as PDF; false with reason set when cairo fails.
bool renderPdf(const markat_render_document_v2& document, std::string& pdf, std::string& reason);
// One page as PNG bytes at dpi, carrying the job's mark (pageMarkOf).
bool renderPng(const markat_render_page_v2& page, int dpi, const std::string& mark, std::string& png,
               std::string& reason);
// How far each text reaches from its start, in inches, by its face's advances.
void measureTexts(const markat_render_text_v1* texts, size_t count, double* widthsIn);
// How far the letters of each text reach below its baseline, in inches (0 for none).
void measureInkDepths(const markat_render_text_v1* texts, size_t count, double* depthsIn);
// bytes put at path as every save is (platform/FileReplacement.h): replaced atomically,
// or written in place when path is a stream; with sync, on disk first.
bool replaceFile(const std::string& path, const std::string& bytes, bool sync, std::string& reason);

}  // namespace markat::render::drawing

#pragma once
// Fontconfig for the renderer: a configuration of our own holding only the directory of the
// URW faces, read from fontconfig's cache, in place of the system's (whose dozens of XML
// files cost more than a whole envelope takes to draw). The system's is used instead when
// a face the document names is not there.
#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

// Before cairo draws the document's text: every face it names made findable.
void setUpFontsFor(const markat_render_document_v2& document);

}  // namespace markat::render::drawing

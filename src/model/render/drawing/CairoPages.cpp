#include "model/render/drawing/CairoPages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/render/PagePaths.h"
#include "model/render/drawing/FontSetup.h"
#include "platform/FileReplacement.h"
#include "platform/IoError.h"

namespace markat::render::drawing {
namespace {

// cairo's write callback: no exception may leave it into cairo, a failure is its status.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) noexcept {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

// How much wider than the face's own a printer's word space is in a proportional family, in
// points at the current size: the printer's Times sets 0.3 em where Nimbus Roman has 0.25.
double extraWordSpacePt(cairo_t* cr, const markat_render_text_v1& text) {
  if (text.pitch_cpi > 0 || !text.family || std::strcmp(text.family, "Nimbus Roman") != 0) return 0;
  cairo_text_extents_t space{};
  cairo_text_extents(cr, " ", &space);
  return 0.3 * text.size_pt - space.x_advance;
}

// Of the clusters of a run, those whose glyphs all lie before keptGlyphs; their bytes.
struct KeptClusters {
  int count = 0, bytes = 0;
};
KeptClusters clustersBefore(const cairo_text_cluster_t* clusters, int clusterCount, int keptGlyphs) {
  KeptClusters kept;
  for (int glyphs = 0; kept.count < clusterCount && glyphs + clusters[kept.count].num_glyphs <= keptGlyphs;
       ++kept.count) {
    glyphs += clusters[kept.count].num_glyphs;
    kept.bytes += clusters[kept.count].num_bytes;
  }
  return kept;
}

// Text: fixed-pitch runs with every glyph at start + i / pitch, proportional runs by the
// face's advances; the UTF-8 goes with the glyphs so the PDF's text is searchable. As the
// printer does, a character that starts at or past the right edge of the logical page
// (edgePt) is left out and one that starts before it is drawn whole.
void drawText(cairo_t* cr, const markat_render_text_v1& text, double edgePt) {
  if (!text.utf8 || !*text.utf8) return;
  cairo_select_font_face(cr, text.family ? text.family : "Nimbus Mono PS", CAIRO_FONT_SLANT_NORMAL,
                         text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, text.size_pt);
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  const double x = text.x_in * 72, y = text.y_in * 72;
  cairo_glyph_t* glyphs = nullptr;
  int glyphCount = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int clusterCount = 0;
  cairo_text_cluster_flags_t flags{};
  int length = static_cast<int>(std::strlen(text.utf8));
  if (cairo_scaled_font_text_to_glyphs(font, x, y, text.utf8, length, &glyphs, &glyphCount, &clusters, &clusterCount,
                                       &flags) != CAIRO_STATUS_SUCCESS)
    return;
  if (text.pitch_cpi > 0) {
    // One glyph per character in these faces: the clusters give the character index.
    int glyph = 0;
    for (int c = 0; c < clusterCount; ++c) {
      for (int g = 0; g < clusters[c].num_glyphs && glyph < glyphCount; ++g, ++glyph) {
        glyphs[glyph].x = x + c * 72.0 / text.pitch_cpi;
        glyphs[glyph].y = y;
      }
    }
  } else if (const double extra = extraWordSpacePt(cr, text); extra != 0) {
    // Each word space moves what follows it on by the printer's difference.
    double shift = 0;
    for (int c = 0, glyph = 0, byte = 0; c < clusterCount; byte += clusters[c].num_bytes, ++c) {
      for (int g = 0; g < clusters[c].num_glyphs && glyph < glyphCount; ++g, ++glyph) glyphs[glyph].x += shift;
      if (clusters[c].num_bytes == 1 && text.utf8[byte] == ' ') shift += extra;
    }
  }
  int keptGlyphs = 0;
  while (keptGlyphs < glyphCount && glyphs[keptGlyphs].x < edgePt - 1e-4) ++keptGlyphs;
  const KeptClusters kept = clustersBefore(clusters, clusterCount, keptGlyphs);
  if (kept.count > 0)
    cairo_show_text_glyphs(cr, text.utf8, kept.bytes, glyphs, keptGlyphs, clusters, kept.count, flags);
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
}

// Sets results[i] to measure(cr, text, extents) of each text with its face and size set,
// on a surface of a 300-dpi printer's dots: advances and ink come in whole dots, as that
// printer sets them (the surface's hinted metrics would otherwise round each advance to a
// whole point).
template <class Measure>
void measureEach(const markat_render_text_v1* texts, size_t count, double* results, Measure measure) {
  const markat_render_page_v2 page{1, 1, "", texts, count, nullptr, 0, nullptr, 0, nullptr, 0};
  const markat_render_document_v2 document{&page, 1};
  setUpFontsFor(document);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 300 / 72.0, 300 / 72.0);
  for (size_t i = 0; i < count; ++i) {
    const markat_render_text_v1& text = texts[i];
    results[i] = 0;
    if (!text.utf8 || !*text.utf8) continue;
    cairo_select_font_face(cr, text.family ? text.family : "Nimbus Mono PS", CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.size_pt);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text.utf8, &extents);
    results[i] = measure(cr, text, extents);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

void measureTexts(const markat_render_text_v1* texts, size_t count, double* widthsIn) {
  measureEach(texts, count, widthsIn,
              [](cairo_t* cr, const markat_render_text_v1& text, const cairo_text_extents_t& e) {
                const auto spaces = std::count(text.utf8, text.utf8 + std::strlen(text.utf8), ' ');
                return (e.x_advance + static_cast<double>(spaces) * extraWordSpacePt(cr, text)) / 72;
              });
}

void measureInkDepths(const markat_render_text_v1* texts, size_t count, double* depthsIn) {
  measureEach(texts, count, depthsIn, [](cairo_t*, const markat_render_text_v1&, const cairo_text_extents_t& e) {
    return std::max(0.0, e.y_bearing + e.height) / 72;
  });
}

namespace {

// A shade of grey: on the PNG pages, which hold ink coverage alone, as that much ink.
void setGrey(cairo_t* cr, double grey) {
  if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE)
    cairo_set_source_rgba(cr, 0, 0, 0, 1 - grey);
  else
    cairo_set_source_rgb(cr, grey, grey, grey);
}

// Between the left and right edges of the logical page a rule or an outline was drawn on.
void clipAcross(cairo_t* cr, double leftIn, double rightIn, double pageHeightIn) {
  cairo_rectangle(cr, leftIn * 72, 0, (rightIn - leftIn) * 72, pageHeightIn * 72);
  cairo_clip(cr);
}

void drawRule(cairo_t* cr, const markat_render_rule_v1& rule, double pageHeightIn) {
  cairo_save(cr);
  clipAcross(cr, rule.clip_left_in, rule.clip_right_in, pageHeightIn);
  setGrey(cr, rule.grey);
  cairo_rectangle(cr, rule.x_in * 72, rule.y_in * 72, rule.width_in * 72, rule.height_in * 72);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A rectangle of elliptical corners rx by ry, in points.
void roundedBox(cairo_t* cr, double x, double y, double width, double height, double rx, double ry) {
  rx = std::min(rx, width / 2);
  ry = std::min(ry, height / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, width, height);
    return;
  }
  const double corners[4][3] = {{x + width - rx, y + ry, -M_PI / 2},
                                {x + width - rx, y + height - ry, 0},
                                {x + rx, y + height - ry, M_PI / 2},
                                {x + rx, y + ry, M_PI}};
  cairo_new_sub_path(cr);
  for (const auto& corner : corners) {
    cairo_save(cr);
    cairo_translate(cr, corner[0], corner[1]);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, corner[2], corner[2] + M_PI / 2);
    cairo_restore(cr);
  }
  cairo_close_path(cr);
}

// The outline's line lies inside its box, as the rules that stand for it do.
void drawOutline(cairo_t* cr, const markat_render_outline_v1& o, double pageHeightIn) {
  const double line = o.line_in * 72, inset = line / 2;
  const double x = o.x_in * 72 + inset, y = o.y_in * 72 + inset;
  const double width = o.width_in * 72 - line, height = o.height_in * 72 - line;
  cairo_save(cr);
  clipAcross(cr, o.clip_left_in, o.clip_right_in, pageHeightIn);
  setGrey(cr, o.grey);
  cairo_set_line_width(cr, line);
  if (o.cd_radius_in > 0) {
    const double cx = x + width / 2, cy = y + height / 2, r = o.cd_radius_in * 72 - inset;
    // The circle where it lies inside the box, and a box that cuts it where the box lies
    // inside the circle.
    cairo_save(cr);
    cairo_rectangle(cr, x - inset, y - inset, width + line, height + line);
    cairo_clip(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (std::min(o.width_in, o.height_in) < 2 * o.cd_radius_in - o.line_in) {
      cairo_save(cr);
      cairo_arc(cr, cx, cy, r + inset, 0, 2 * M_PI);
      cairo_clip(cr);
      cairo_rectangle(cr, x, y, width, height);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    if (o.hole_in > 0) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, o.hole_in * 72 + inset, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
  } else {
    roundedBox(cr, x, y, width, height, o.corner_x_in * 72 - inset, o.corner_y_in * 72 - inset);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Drawing in points from the page's top-left corner. No character starts past the right
// edge of the printer's logical page, a quarter inch in from the paper's edge; raster
// graphics print on to the paper's edge, as the printer prints them; rules and outlines
// keep to the logical page they were drawn on.
void drawPage(cairo_t* cr, const markat_render_page_v2& page) {
  constexpr double LogicalMarginIn = 0.25;
  for (size_t i = 0; i < page.rule_count; ++i) drawRule(cr, page.rules[i], page.height_in);
  for (size_t i = 0; i < page.outline_count; ++i) drawOutline(cr, page.outlines[i], page.height_in);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, page.width_in * 72, page.height_in * 72);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (size_t i = 0; i < page.rect_count; ++i) {
    const markat_render_rect_v1& r = page.rects[i];
    cairo_rectangle(cr, r.x_in * 72, r.y_in * 72, r.width_in * 72, r.height_in * 72);
  }
  cairo_fill(cr);
  for (size_t i = 0; i < page.text_count; ++i) drawText(cr, page.texts[i], (page.width_in - LogicalMarginIn) * 72);
  cairo_restore(cr);
}

// libpng's write callback: no exception may leave it into libpng. A failure is libpng's
// error, its longjmp to writeGreyPng, made once the handler has ended.
void pngWrite(png_structp png, png_bytep data, png_size_t length) noexcept {
  bool appended = false;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    appended = true;
  } catch (...) {
  }
  if (!appended) png_error(png, "out of memory for the image");
}
void pngFlush(png_structp) noexcept {}

// libpng's errors and warnings say nothing on the terminal: an error returns to the setjmp.
void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

// A row of ink (0 none, 255 full) as grey (255 white, 0 black), eight pixels at a time.
// Into a row of its own: the image's blank pages are only read, never made private.
void inkToGrey(const unsigned char* ink, unsigned char* grey, std::size_t size) {
  std::size_t i = 0;
  for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
    uint64_t eight;
    std::memcpy(&eight, ink + i, sizeof eight);
    eight = ~eight;
    std::memcpy(grey + i, &eight, sizeof eight);
  }
  for (; i < size; ++i) grey[i] = static_cast<unsigned char>(~ink[i]);
}

struct InkImage {
  const unsigned char* data;
  int width, height, stride;
};

// An 8-bit grey PNG of an A8 image of the ink, compressed fast; row holds a row of it.
// Nothing here for libpng's longjmp to leave behind but png and info.
bool writeGreyPng(const InkImage& image, int dpi, const std::string& mark, unsigned char* row, std::string& out,
                  std::string& reason) {
  const int width = image.width, height = image.height;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    reason = "libpng: out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    reason = "libpng could not write the image";
    return false;
  }
  png_set_write_fn(png, &out, pngWrite, pngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const png_uint_32 perMetre = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = const_cast<char*>(PageMarkKeyword);
  text.text = const_cast<char*>(mark.c_str());
  text.text_length = mark.size();
  png_set_text(png, info, &text, 1);
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    inkToGrey(image.data + static_cast<std::ptrdiff_t>(y) * image.stride, row, static_cast<std::size_t>(width));
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool encodeGreyPng(cairo_surface_t* surface, int dpi, const std::string& mark, std::string& out, std::string& reason) {
  cairo_surface_flush(surface);
  InkImage image{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                 cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
  std::vector<unsigned char> row(static_cast<std::size_t>(image.width));
  return writeGreyPng(image, dpi, mark, row.data(), out, reason);
}

std::string cairoProblem(cairo_status_t status) { return std::string("cairo: ") + cairo_status_to_string(status); }

}  // namespace

bool renderPdf(const markat_render_document_v2& document, std::string& pdf, std::string& reason) {
  pdf.clear();
  if (document.page_count == 0) {
    reason = "the job prints no page";
    return false;
  }
  setUpFontsFor(document);
  const markat_render_page_v2& first = document.pages[0];
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(appendBytes, &pdf, first.width_in * 72, first.height_in * 72);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "MARKAT");
  cairo_t* cr = cairo_create(surface);
  for (size_t p = 0; p < document.page_count; ++p) {
    const markat_render_page_v2& page = document.pages[p];
    cairo_pdf_surface_set_size(surface, page.width_in * 72, page.height_in * 72);
    drawPage(cr, page);
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    reason = cairoProblem(status);
    return false;
  }
  return true;
}

bool renderPng(const markat_render_page_v2& page, int dpi, const std::string& mark, std::string& png,
               std::string& reason) {
  png.clear();
  setUpFontsFor(markat_render_document_v2{&page, 1});
  const int width = static_cast<int>(std::ceil(page.width_in * dpi - 1e-6));
  const int height = static_cast<int>(std::ceil(page.height_in * dpi - 1e-6));
  // Ink coverage alone, a quarter of the memory of colour, and starting clear: the page is
  // black on white, so white is no ink and each pixel's grey is 255 less its ink.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, dpi / 72.0, dpi / 72.0);
  drawPage(cr, page);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    reason = cairoProblem(status);
    return false;
  }
  bool written = encodeGreyPng(surface, dpi, mark, png, reason);
  cairo_surface_destroy(surface);
  return written;
}

bool replaceFile(const std::string& path, const std::string& bytes, bool sync, std::string& reason) {
  try {
    platform::writeOutput(path, bytes, sync);
    return true;
  } catch (const platform::IoError& error) {
    reason = error.what();
    return false;
  }
}

}  // namespace markat::render::drawing

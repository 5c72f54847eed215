#pragma once
/* The C interface of the modules: pages of plain structs in; a PDF file or PNG files out
   of markat_render.so, a CUPS job out of markat_print.so. Nothing is thrown across it; a
   failure comes back as a reason in the result. The version is part of every symbol's
   name. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MARKAT_RENDER_ABI_VERSION 3 /* markat_render_to_file_v3: marked PNG pages, streams; printing still v1 */

typedef struct {
  double x_in, y_in;   /* start of the baseline, inches from the page's top-left */
  double size_pt;      /* em size */
  double pitch_cpi;    /* > 0: fixed pitch, every character advanced by 1/pitch in; 0: by the face's metrics */
  const char* family;  /* fontconfig family, e.g. "Nimbus Mono PS" */
  int bold;
  const char* utf8;
} markat_render_text_v1;

typedef struct {
  double x_in, y_in, width_in, height_in; /* an inked rectangle */
} markat_render_rect_v1;

typedef struct {
  double width_in, height_in;
  const char* media;   /* the IPP media name of the page */
  const markat_render_text_v1* texts;
  size_t text_count;
  const markat_render_rect_v1* rects;
  size_t rect_count;
} markat_render_page_v1;

typedef struct {
  const markat_render_page_v1* pages;
  size_t page_count;
} markat_render_document_v1;

enum { MARKAT_RENDER_PDF = 0, MARKAT_RENDER_PNG = 1 };
/* flags of markat_render_to_file_v3 */
enum { MARKAT_RENDER_SYNC = 1 /* each file's data on disk (fsync) before it is renamed into place */ };

typedef struct {
  int ok;               /* 1 on success */
  int files_written;    /* PDF: 1; PNG: one per page */
  int cups_job_id;      /* printing: the job CUPS accepted */
  char reason[1024];    /* why it failed, in the system's or CUPS's words */
} markat_render_result_v1;

/* markat_render.so. PDF: the whole document written to a temporary file in path's directory and renamed over
   path, or in place when path is a stream. PNG: path itself for one page; path with -1, -2, ... before its
   extension for more, each carrying the job's mark; the caller removes the stale pages of earlier jobs.
   dpi applies to PNG (0: 300). */
typedef void (*markat_render_to_file_v3_fn)(const markat_render_document_v1* document, int format, const char* path,
                                            int dpi, int flags, markat_render_result_v1* result);
/* markat_print.so: the document as PDF in memory, submitted to CUPS as one document with the first page's
   media; queue NULL or "" is the default destination. */
typedef void (*markat_render_print_v1_fn)(const markat_render_document_v1* document, const char* queue,
                                          const char* title, markat_render_result_v1* result);

void markat_render_to_file_v3(const markat_render_document_v1* document, int format, const char* path, int dpi,
                              int flags, markat_render_result_v1* result);
void markat_render_print_v1(const markat_render_document_v1* document, const char* queue, const char* title,
                            markat_render_result_v1* result);

#ifdef __cplusplus
}
#endif

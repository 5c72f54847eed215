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

#define MARKAT_RENDER_ABI_VERSION 6 /* pages with rules and outlines: markat_render_to_file_v4, markat_render_print_v3; markat_render_measure_v2; markat_render_ink_depth_v1 */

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
  double x_in, y_in, width_in, height_in; /* a rectangle filled at a shade */
  double grey;                            /* 0 black to 1 white */
  double clip_left_in, clip_right_in;     /* drawn only between these */
} markat_render_rule_v1;

typedef struct {
  double x_in, y_in, width_in, height_in; /* the box of a label's outline, stroked inside it */
  double corner_x_in, corner_y_in;        /* the corners' radii across and down (half the box: an ellipse) */
  double cd_radius_in, hole_in;           /* > 0: a CD's circle about the centre, cut by the box, and its hole */
  double line_in, grey;
  double clip_left_in, clip_right_in;     /* drawn only between these */
} markat_render_outline_v1;

typedef struct {
  double width_in, height_in;
  const char* media;   /* the IPP media name of the page */
  const markat_render_text_v1* texts;
  size_t text_count;
  const markat_render_rect_v1* rects;
  size_t rect_count;
  const markat_render_rule_v1* rules;
  size_t rule_count;
  const markat_render_outline_v1* outlines;
  size_t outline_count;
} markat_render_page_v2;

typedef struct {
  const markat_render_page_v2* pages;
  size_t page_count;
} markat_render_document_v2;

enum { MARKAT_RENDER_PDF = 0, MARKAT_RENDER_PNG = 1 };
/* flags of markat_render_to_file_v4 */
enum { MARKAT_RENDER_SYNC = 1 /* each file's data on disk (fsync) before it is renamed into place */ };

typedef struct {
  int ok;               /* 1 on success */
  int files_written;    /* PDF: 1; PNG: one per page */
  char reason[1024];    /* why it failed, in the system's or CUPS's words */
} markat_render_result_v1;

/* markat_render.so. PDF: the whole document written to a temporary file in path's directory and renamed over
   path, or in place when path is a stream. PNG: path itself for one page; path with -1, -2, ... before its
   extension for more, each carrying the job's mark; the caller removes the stale pages of earlier jobs.
   dpi applies to PNG (0: 300). */
typedef void (*markat_render_to_file_v4_fn)(const markat_render_document_v2* document, int format, const char* path,
                                            int dpi, int flags, markat_render_result_v1* result);
/* markat_print.so. Called about every 100 ms while the module waits for the scheduler or follows the job;
   nonzero gives the print up (a job CUPS already has is cancelled). */
typedef int (*markat_print_wait_v2_fn)(void* context);

typedef struct {
  int scheduler_timeout_ms; /* a scheduler silent this long does not answer */
  int follow_ms;            /* how long the job is followed once it is sent */
  markat_print_wait_v2_fn wait;
  void* wait_context;
} markat_print_options_v2;

/* where a job that went in stands at the end of the following */
enum { MARKAT_PRINT_COMPLETED = 0, MARKAT_PRINT_NOT_YET = 1, MARKAT_PRINT_HELD = 2, MARKAT_PRINT_QUEUE_STOPPED = 3 };

typedef struct {
  int ok;                     /* 1: the job went in and was not canceled or aborted */
  int given_up;               /* the wait function asked to give the print up */
  int media_refused;          /* the queue does not list the job's media: reason names the media asked for,
                                 media_supported what the queue takes */
  int cups_job_id;            /* the job CUPS accepted, also when it failed later */
  int standing;               /* when ok: MARKAT_PRINT_* */
  char job_name[192];         /* "QUEUE-ID", as lpstat names the job */
  char reason[1024];          /* why it failed, in the system's or CUPS's words */
  char media_supported[2048]; /* IPP media names, one blank between two */
} markat_print_result_v2;

/* markat_print.so: the document as PDF in memory, submitted to CUPS as one document with the first page's
   media (a custom one by its standard name where its size has one) after that media is checked against the queue's, then followed; queue NULL or "" is the default
   destination. */
typedef void (*markat_render_print_v3_fn)(const markat_render_document_v2* document, const char* queue,
                                          const char* title, const markat_print_options_v2* options,
                                          markat_print_result_v2* result);

/* markat_render.so: how far each text reaches from its start, in inches, by its face's advances in a
   300-dpi printer's whole dots (v1 rounded to whole points). */
typedef void (*markat_render_measure_v2_fn)(const markat_render_text_v1* texts, size_t count, double* widths_in);
/* markat_render.so: how far the letters of each text reach below its baseline, in inches (0 for none). */
typedef void (*markat_render_ink_depth_v1_fn)(const markat_render_text_v1* texts, size_t count, double* depths_in);

void markat_render_to_file_v4(const markat_render_document_v2* document, int format, const char* path, int dpi,
                              int flags, markat_render_result_v1* result);
void markat_render_measure_v2(const markat_render_text_v1* texts, size_t count, double* widths_in);
void markat_render_ink_depth_v1(const markat_render_text_v1* texts, size_t count, double* depths_in);
void markat_render_print_v3(const markat_render_document_v2* document, const char* queue, const char* title,
                            const markat_print_options_v2* options, markat_print_result_v2* result);

#ifdef __cplusplus
}
#endif

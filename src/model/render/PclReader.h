#pragma once
// Reads the PCL that MARKAT writes into pages: the reset, the font escapes of the eight
// address fonts and their small sizes, symbol sets 8U, 10U and 12U, absolute (and signed,
// relative) positions in decipoints, CR, LF, FF, BS, perforation skip with the text length
// of the page, raster graphics at 75, 100, 150 or 300 dpi (150 until a job sets one),
// unencoded or in delta rows, rules (ESC "*c" A, B, H, V, G, P: solid or shaded, kept to
// the logical page), and the universal exit with the job language (PJL) after it, of which
// the custom paper's size is read. Any other escape is skipped and listed.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/render/PageModel.h"

namespace markat::render {

// One job from each ESC "E" to the next (bytes before the first reset that print
// something form a job of their own). A job that selects a paper (ESC "&l#A") is a sheet
// of labels on it, laid out from the sheet's corner by its left offset (ESC "&l#U") and
// top margin (ESC "&l#E"); one that positions the cursor absolutely (ESC "&a") is an
// envelope on options.envelope; any other is a listing on options.paper. Reading stops one
// page past pageLimit, so that a caller sees there were more without holding them all.
std::vector<Job> readPcl(std::string_view bytes, const PageOptions& options = {}, std::size_t pageLimit = SIZE_MAX);

// The pages of all the jobs, one after another, and the escapes skipped in them.
struct ReadPages {
  std::vector<Page> pages;
  std::vector<SkippedEscape> skipped;
};
ReadPages pagesOfJobs(const std::vector<Job>& jobs);

// Printer geometry shared with the tests: the printable origin and the default top margin.
inline constexpr double kLeftOriginIn = 0.25;
inline constexpr double kTopMarginIn = 0.5;
inline constexpr double kLineIn = 1.0 / 6.0;  // the default 6 lines per inch
inline constexpr int kListingTextLines = 60;

}  // namespace markat::render

/*
 * Keeps one table of envelopes and papers, from which names, defaults and PCL paper codes are
 * looked up. Custom papers and Legal are built outside it, so findPageSize never returns them.
 */
#include "model/render/PageSizes.h"

#include <cctype>
#include <cstdio>

namespace markat::render {
namespace {

constexpr double mm(double v) { return v / 25.4; }

}  // namespace

const std::vector<PageSize>& pageSizes() {
  // Built on the first call and kept, so references into it stay valid. The order matters:
  // defaultEnvelope(), defaultPaper() and pclPaper() index entries 0, 7 and 8, so a size added
  // before "a4" shifts them.
  static const std::vector<PageSize> sizes{
      {"10", PageKind::Envelope, 9.5, 4.125, "na_number-10_4.125x9.5in"},
      {"9", PageKind::Envelope, 8.875, 3.875, "na_number-9_3.875x8.875in"},
      {"DL", PageKind::Envelope, mm(220), mm(110), "iso_dl_110x220mm"},
      {"C5", PageKind::Envelope, mm(229), mm(162), "iso_c5_162x229mm"},
      {"C6", PageKind::Envelope, mm(162), mm(114), "iso_c6_114x162mm"},
      {"Monarch", PageKind::Envelope, 7.5, 3.875, "na_monarch_3.875x7.5in"},
      // The A7 invitation envelope of the US sizes, 5 1/4 x 7 1/4 in.
      {"A7", PageKind::Envelope, 7.25, 5.25, "na_a7_5.25x7.25in"},
      {"letter", PageKind::Paper, 8.5, 11.0, "na_letter_8.5x11in"},
      {"a4", PageKind::Paper, mm(210), mm(297), "iso_a4_210x297mm"},
  };
  return sizes;
}

std::string spokenName(const PageSize& size) {
  // A paper of its own size ("5.5 x 8.5 in") begins with a digit too, and is no number.
  const bool numbered =
      size.kind == PageKind::Envelope && !size.name.empty() && size.name[0] >= '0' && size.name[0] <= '9';
  return (numbered ? "#" : "") + std::string(size.name);
}

std::optional<PageSize> findPageSize(PageKind kind, std::string_view name) {
  for (const PageSize& size : pageSizes()) {
    // Equal lengths are checked first, so the loop below can index both names and a mere prefix
    // such as "let" does not match.
    if (size.kind != kind || size.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(size.name[i]));
    if (same) return size;
  }
  return std::nullopt;
}

const PageSize& defaultEnvelope() { return pageSizes()[0]; }
const PageSize& defaultPaper() { return pageSizes()[7]; }

PageSize customPaper(std::string name, double widthPt, double heightPt) {
  char media[96];
  // 72 points make an inch: 396 x 612 pt gives "custom_markat_5.5x8.5in". The name rounds to four
  // significant digits, while the size returned keeps its full precision.
  std::snprintf(media, sizeof media, "custom_markat_%.4gx%.4gin", widthPt / 72, heightPt / 72);
  return {std::move(name), PageKind::Paper, widthPt / 72, heightPt / 72, media};
}

std::optional<PageSize> pclPaper(int code) {
  // Legal is a paper of label sheets only, not one of the listing papers.
  static const PageSize legal{"legal", PageKind::Paper, 8.5, 14.0, "na_legal_8.5x14in"};
  if (code == 2) return pageSizes()[7];
  if (code == 26) return pageSizes()[8];
  if (code == 3) return legal;
  return std::nullopt;
}

}  // namespace markat::render

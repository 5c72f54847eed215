#pragma once
// The pages a job is drawn on: envelopes fed long edge first (width is the long side) and
// the listing papers, with their CUPS/IPP media names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markat::render {

enum class PageKind { Envelope, Paper };

struct PageSize {
  std::string name;       // as given to --envelope / --paper: "10", "DL", "letter"
  PageKind kind;
  double widthIn, heightIn;  // as the page lies: the long side across for envelopes
  std::string ippMedia;   // the IPP media name, which gives the portrait dimensions
};

const std::vector<PageSize>& pageSizes();
// The size as people call it: a numbered envelope with its "#" ("#10"), the rest by name.
std::string spokenName(const PageSize& size);
// Case-insensitive look-up of an envelope or a paper by its name.
std::optional<PageSize> findPageSize(PageKind kind, std::string_view name);
const PageSize& defaultEnvelope();  // #10
const PageSize& defaultPaper();     // US Letter
// The paper ESC "&l#A" selects: 2 US Letter, 26 A4, 3 US Legal; nullopt for any other.
std::optional<PageSize> pclPaper(int code);

// ESC "&l101A" selects a paper of the job's own size, which the printer is told apart.
inline constexpr int CustomPaperCode = 101;

// A paper of its own size in points (a sheet of labels), with a self-describing IPP name.
PageSize customPaper(std::string name, double widthPt, double heightPt);

}  // namespace markat::render

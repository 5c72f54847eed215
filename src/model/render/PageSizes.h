#pragma once
// The pages a job is drawn on: envelopes fed long edge first (width is the long side) and
// the listing papers, with their CUPS/IPP media names.
#include <optional>
#include <string_view>
#include <vector>

namespace markat::render {

enum class PageKind { Envelope, Paper };

struct PageSize {
  std::string_view name;       // as given to --envelope / --paper: "10", "DL", "letter"
  PageKind kind;
  double widthIn, heightIn;    // as the page lies: the long side across for envelopes
  std::string_view ippMedia;   // the IPP media name, which gives the portrait dimensions
};

const std::vector<PageSize>& pageSizes();
// Case-insensitive look-up of an envelope or a paper by its name.
std::optional<PageSize> findPageSize(PageKind kind, std::string_view name);
const PageSize& defaultEnvelope();  // #10
const PageSize& defaultPaper();     // US Letter
// The paper ESC "&l#A" selects: 2 US Letter, 26 A4, 3 US Legal; nullopt for any other.
std::optional<PageSize> pclPaper(int code);

}  // namespace markat::render

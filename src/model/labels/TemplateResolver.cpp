/*
 * Builds the database in passes whose order matters: keep and index the first template of each
 * brand and part, look up papers, fill the equiv copies, then check what has no reason against it
 * yet. The index holds positions in database.templates, which stay right because nothing is added
 * or removed after the first pass. A template that cannot be used stays in the database with its
 * reason.
 */
#include "model/labels/TemplateResolver.h"

#include <map>

#include "model/labels/LabelGeometry.h"
#include "model/text/AsciiCase.h"

namespace markat::labels {
namespace {

using Key = std::pair<std::string, std::string>;

// Lower case on both sides makes brand and part match whatever their ASCII case, for duplicates
// and equiv names alike.
Key keyOf(const std::string& brand, const std::string& part) { return {app::lowerAscii(brand), app::lowerAscii(part)}; }

// Longer chains than this go round.
constexpr int kLongestChain = 32;

// The copy keeps its brand, part and equiv, and its own description if it has one. The original's
// reason replaces the copy's, even when it is empty.
void copyFrom(LabelTemplate& copy, const LabelTemplate& original) {
  if (copy.description.empty()) copy.description = original.description;
  copy.paper = original.paper;
  copy.mailCategory = copy.mailCategory || original.mailCategory;
  copy.frame = original.frame;
  copy.markupMarginPt = original.markupMarginPt;
  copy.layouts = original.layouts;
  copy.unusable = original.unusable;
}

// More labels than any sheet holds: a file that says so is not a product.
constexpr long long kMostLabels = 10000;

std::string whyUnusable(const LabelTemplate& t) {
  if (t.paper.widthPt <= 0 || t.paper.heightPt <= 0) return "its paper has no size";
  if (t.layouts.empty()) return "it has no Layout of labels (a continuous roll)";
  long long labels = 0;
  // The sum runs over all layouts: two of 100 by 60 make 12,000 and are refused. The product is
  // widened first so that it is not computed in int.
  for (const LabelLayout& layout : t.layouts)
    if ((labels += static_cast<long long>(layout.nx) * layout.ny) > kMostLabels)
      return "it has more than " + std::to_string(kMostLabels) + " labels a sheet";
  const Rect bounds = labelBounds(t.frame);
  if (bounds.width <= 0 || bounds.height <= 0) return "its labels have no size";
  const Rect inner = innerRectangle(t);
  if (inner.width <= 0 || inner.height <= 0) return "its labels leave no room for text inside the margin";
  return {};
}

}  // namespace

TemplateDatabase resolveTemplates(std::vector<LabelTemplate> read, const std::vector<Paper>& papers,
                                  std::vector<std::string> problems) {
  TemplateDatabase database;
  database.problems = std::move(problems);
  std::map<Key, std::size_t> index;
  for (LabelTemplate& t : read) {
    if (t.brand.empty() || t.part.empty()) {
      database.problems.push_back("a template without brand or part is left out");
      continue;
    }
    // The size before the push is the position this template will get. emplace leaves an existing
    // entry alone, so a later duplicate is dropped without a problem.
    if (!index.emplace(keyOf(t.brand, t.part), database.templates.size()).second) continue;
    database.templates.push_back(std::move(t));
  }
  // Papers first: an equiv copy takes its original's paper as resolved.
  for (LabelTemplate& t : database.templates) {
    if (!t.equiv.empty() || t.paper.id == "Other") {
      if (t.paper.id == "Other") t.paper.name = "Other";
      continue;
    }
    bool found = false;
    for (const Paper& paper : papers)
      if (paper.id == t.paper.id) {
        t.paper = paper;
        found = true;
        break;
      }
    if (!found && t.unusable.empty())
      t.unusable = t.paper.id.empty() ? "it names no paper" : "its paper \"" + t.paper.id + "\" is not a known size";
  }
  for (LabelTemplate& t : database.templates) {
    if (t.equiv.empty()) continue;
    const LabelTemplate* original = &t;
    int steps = 0;
    // Follows the chain to a template that is no copy, within the brand of t. Filled copies keep
    // their equiv, so the walk passes through them and the order of filling does not matter. The
    // step limit ends a loop such as A to B to A.
    while (!original->equiv.empty() && steps <= kLongestChain) {
      auto found = index.find(keyOf(t.brand, original->equiv));
      if (found == index.end()) {
        original = nullptr;
        break;
      }
      original = &database.templates[found->second];
      ++steps;
    }
    if (!original) {
      t.unusable = "it is a copy of " + t.brand + " " + t.equiv + ", which no template file holds";
    } else if (!original->equiv.empty()) {
      t.unusable = "its equiv= copies go round";
    } else {
      copyFrom(t, *original);
    }
  }
  for (LabelTemplate& t : database.templates)
    if (t.unusable.empty()) t.unusable = whyUnusable(t);
  return database;
}

}  // namespace markat::labels

/*
 * Searches a resolved database and puts its templates into words. The lookups return pointers into
 * database.templates, so these hold only while that vector is neither changed nor destroyed.
 * matchingTemplates leaves unusable templates out, while findTemplate returns them too. Both
 * ignore ASCII case.
 */
#include "model/labels/TemplateCatalogue.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "model/labels/LabelGeometry.h"
#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::labels {
namespace {

// Only haystack is folded, so the needle must come in lower case; an empty needle is found in
// every string.
bool contains(const std::string& haystack, const std::string& lowerNeedle) {
  return app::lowerAscii(haystack).find(lowerNeedle) != std::string::npos;
}

// A length as the paper's country writes it: inches on the US papers, millimetres elsewhere.
std::string sizeText(double widthPt, double heightPt, bool inches) {
  // Four significant digits: 612 x 792 pt gives "8.5 x 11 in" or "215.9 x 279.4 mm".
  char text[64];
  if (inches)
    std::snprintf(text, sizeof text, "%.4g x %.4g in", widthPt / 72, heightPt / 72);
  else
    std::snprintf(text, sizeof text, "%.4g x %.4g mm", widthPt / 72 * 25.4, heightPt / 72 * 25.4);
  return text;
}

}  // namespace

std::string templateName(const LabelTemplate& t) { return t.brand + " " + t.part; }

std::string defaultTemplateName(bool a4Paper) { return a4Paper ? "Avery L7160" : "Avery 5160"; }

int labelsPerSheet(const LabelTemplate& t) {
  // A usable template has at most ten thousand; an unusable one is counted without overflow.
  long long count = 0;
  for (const LabelLayout& layout : t.layouts) count = std::min<long long>(count + layout.nx * layout.ny, INT_MAX);
  return static_cast<int>(count);
}

std::vector<const LabelTemplate*> matchingTemplates(const TemplateDatabase& database, std::string_view text) {
  const std::string needle = app::lowerAscii(app::trimmedBlanks(text));
  std::vector<const LabelTemplate*> found;
  for (const LabelTemplate& t : database.templates)
    if (t.unusable.empty() &&
        (contains(t.brand, needle) || contains(t.part, needle) || contains(t.description, needle) ||
         contains(templateName(t), needle)))
      found.push_back(&t);
  // Templates that tie on all three keys keep their database order. Parts compare as text, not as
  // numbers: "15660" comes before "5160".
  std::stable_sort(found.begin(), found.end(), [](const LabelTemplate* a, const LabelTemplate* b) {
    if (a->mailCategory != b->mailCategory) return a->mailCategory;
    const std::string ab = app::lowerAscii(a->brand), bb = app::lowerAscii(b->brand);
    if (ab != bb) return ab < bb;
    return app::lowerAscii(a->part) < app::lowerAscii(b->part);
  });
  return found;
}

const LabelTemplate* findTemplate(const TemplateDatabase& database, std::string_view text) {
  text = app::trimmedBlanks(text);
  const LabelTemplate* best = nullptr;
  std::size_t bestBrand = 0;
  for (const LabelTemplate& t : database.templates) {
    // The size test comes first, so that text[t.brand.size()] below lies inside the text.
    if (t.brand.size() >= text.size() || !app::equalsIgnoringAsciiCase(text.substr(0, t.brand.size()), t.brand))
      continue;
    std::string_view part = app::trimmedBlanks(text.substr(t.brand.size()));
    if (text[t.brand.size()] != ' ' || !app::equalsIgnoringAsciiCase(part, t.part)) continue;
    // Two brands can begin one text: "A B C" fits brand "A" with part "B C" and brand "A B" with
    // part "C"; the longer brand wins. At equal length the earlier template stays.
    if (t.brand.size() > bestBrand || !best) {
      best = &t;
      bestBrand = t.brand.size();
    }
  }
  return best;
}

std::string paperText(const Paper& paper) {
  return paper.id == "Other" ? sizeText(paper.widthPt, paper.heightPt, false) : paper.name;
}

std::string describeTemplate(const LabelTemplate& t) {
  const Rect bounds = labelBounds(t.frame);
  // The id Other does not begin with "US-", so such a sheet and its labels are given in
  // millimetres.
  const bool inches = t.paper.id.starts_with("US-");
  const int count = labelsPerSheet(t);
  std::string shape = t.frame.shape == LabelShape::Round ? "round " : t.frame.shape == LabelShape::Cd ? "CD " : "";
  return templateName(t) + "  " + t.description + "  " + std::to_string(count) + (count == 1 ? " label" : " labels") +
         " a sheet  " + shape + sizeText(bounds.width, bounds.height, inches) + "  " + t.paper.name +
         (t.paper.id == "Other" ? " " + sizeText(t.paper.widthPt, t.paper.heightPt, inches) : "");
}

}  // namespace markat::labels

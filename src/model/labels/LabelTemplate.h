#pragma once
// A sheet of labels as the label makers describe it (the glabels template format): the
// product, its paper, the shape of one label and where the labels lie. Lengths in points.
#include <string>
#include <vector>

namespace markat::labels {

enum class LabelShape { Rectangle, Round, Ellipse, Cd };

struct LabelFrame {
  LabelShape shape = LabelShape::Rectangle;
  double widthPt = 0, heightPt = 0;  // rectangle, ellipse; a CD's clipped width and height (0: none)
  double roundPt = 0;                // a rectangle's corner radius
  double radiusPt = 0;               // round and CD labels
  double holePt = 0;                 // a CD's hole radius
  double wastePt = 0, xWastePt = 0, yWastePt = 0;
};

struct LabelLayout {
  int nx = 1, ny = 1;
  double x0Pt = 0, y0Pt = 0, dxPt = 0, dyPt = 0;
};

struct Paper {
  std::string id;    // "US-Letter", "A4", ... or "Other"
  std::string name;  // "US Letter"
  double widthPt = 0, heightPt = 0;
};

struct LabelTemplate {
  std::string brand, part, description;
  Paper paper;
  std::string equiv;  // the part of the same brand this one is a copy of; empty when none
  bool mailCategory = false;
  LabelFrame frame;
  double markupMarginPt = 4.5;  // 1/16 in where none is given, so text never sits on the cut
  std::vector<LabelLayout> layouts;
  std::string unusable;  // why the template cannot take an address; empty when it can
};

// Every template the label makers' files give, resolved.
struct TemplateDatabase {
  std::vector<LabelTemplate> templates;
  std::vector<std::string> problems;  // files and templates that could not be read, with why
};

}  // namespace markat::labels

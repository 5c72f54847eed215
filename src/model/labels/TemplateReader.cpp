/*
 * Turns glabels XML into LabelTemplate and Paper values through expat's callbacks. Both entry
 * functions make a parser, give it a pointer to the state its handlers fill, and feed it the text
 * through parseAll. For templates, TemplateHandler counts element depth to know whether a tag lies
 * inside a template or its label shape, and fills the template added last. A bad attribute marks
 * that template as unusable and reading goes on; an XML fault ends the reading with one problem,
 * and what was read before it is kept.
 */
#include "model/labels/TemplateReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "model/labels/Length.h"

namespace markat::labels {
namespace {

// The attributes of one element, looked up by name.
class Attributes {
 public:
  // Expat passes names and values in turn, ended by a null pointer. The array lives only as long
  // as the callback, so an Attributes object must not outlive it.
  explicit Attributes(const XML_Char** pairs) : pairs_(pairs) {}
  const char* find(const char* name) const {
    for (const XML_Char** p = pairs_; *p; p += 2)
      if (std::strcmp(p[0], name) == 0) return p[1];
    return nullptr;
  }
  // An absent attribute and an empty one look the same here; callers that must tell them apart use
  // find.
  std::string text(const char* name) const {
    const char* value = find(name);
    return value ? value : "";
  }

 private:
  const XML_Char** pairs_;
};

struct Parser {
  // The encoding given here overrides the one the file declares. The deleter frees the parser on
  // every way out of its owner.
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> handle{XML_ParserCreate("UTF-8"), &XML_ParserFree};
};

std::string xmlProblem(XML_Parser parser, std::string_view fileName) {
  return std::string(fileName) + " line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
         XML_ErrorString(XML_GetErrorCode(parser));
}

// Feeds the whole text to a parser set up with its handlers; false on an XML fault.
bool parseAll(XML_Parser parser, std::string_view xml) {
  // Expat takes an int length: a larger text goes in parts.
  constexpr std::size_t kPart = 1 << 24;
  // The body runs once even for an empty text, so that expat gets its final call and can report
  // the missing root element. A text of 20,000,000 bytes goes as 16,777,216 and then 3,222,784,
  // and just the second call is marked final.
  do {
    std::size_t n = std::min(xml.size(), kPart);
    if (XML_Parse(parser, xml.data(), static_cast<int>(n), n == xml.size()) != XML_STATUS_OK) return false;
    xml.remove_prefix(n);
  } while (!xml.empty());
  return true;
}

class TemplateHandler {
 public:
  explicit TemplateHandler(TemplateFileReading& reading) : reading_(reading) {}

  void start(const char* name, const Attributes& attributes) {
    ++depth_;
    if (std::strcmp(name, "Template") == 0) {
      // An inner Template starts no new entry: templateDepth_ keeps the outer element's level, so
      // only the outer end tag closes the template.
      if (inTemplate_) return;
      inTemplate_ = true;
      templateDepth_ = depth_;
      startTemplate(attributes);
      return;
    }
    if (!inTemplate_) return;
    // Taken afresh for each tag, since adding a template can move the vector's elements.
    LabelTemplate& t = reading_.templates.back();
    if (std::strcmp(name, "Meta") == 0) {
      if (attributes.text("category") == "mail") t.mailCategory = true;
    } else if (std::strncmp(name, "Label-", 6) == 0) {
      // The first shape wins. A later one beside it leaves inFrame_ at 0, so its margin and
      // layouts are passed over too.
      if (frameSeen_) return;  // one label shape a template
      frameSeen_ = true;
      inFrame_ = depth_;
      startFrame(name + 6, attributes, t);
    } else if (inFrame_ && std::strcmp(name, "Markup-margin") == 0) {
      if (auto size = length(attributes, "size", t)) t.markupMarginPt = *size;
    } else if (inFrame_ && std::strcmp(name, "Layout") == 0) {
      startLayout(attributes, t);
    }
  }

  void end() {
    // The depth is compared before it is lowered, because start stored it after raising it. With a
    // root at 1, a Template at 2 and its shape at 3, the shape's end tag arrives while depth_ is
    // still 3.
    if (inFrame_ == depth_) inFrame_ = 0;
    if (inTemplate_ && templateDepth_ == depth_) inTemplate_ = false;
    --depth_;
  }

 private:
  void startTemplate(const Attributes& a) {
    LabelTemplate t;
    t.brand = a.text("brand");
    t.part = a.text("part");
    t.description = a.find("_description") ? a.text("_description") : a.text("description");
    t.equiv = a.text("equiv");
    t.paper.id = a.text("size");
    // Added before its checks, so a template with faults stays in the reading with its reason.
    // From here on t is moved from and only added may be used.
    reading_.templates.push_back(std::move(t));
    LabelTemplate& added = reading_.templates.back();
    if (added.brand.empty() || added.part.empty()) unusable(added, "it has no brand or no part");
    // "Other" paper carries its own width and height; any other id is left for the resolver to
    // look up.
    if (added.paper.id == "Other") {
      if (auto w = length(a, "width", added)) added.paper.widthPt = *w;
      if (auto h = length(a, "height", added)) added.paper.heightPt = *h;
    }
    frameSeen_ = false;
    inFrame_ = 0;
  }

  // An attribute that is absent or unreadable leaves the frame's default in place.
  void startFrame(std::string_view kind, const Attributes& a, LabelTemplate& t) {
    LabelFrame& f = t.frame;
    if (kind == "rectangle") {
      f.shape = LabelShape::Rectangle;
      readLength(a, "width", f.widthPt, t);
      readLength(a, "height", f.heightPt, t);
      readLength(a, "round", f.roundPt, t);
      readLength(a, "waste", f.wastePt, t);
      readLength(a, "x_waste", f.xWastePt, t);
      readLength(a, "y_waste", f.yWastePt, t);
    } else if (kind == "round") {
      f.shape = LabelShape::Round;
      readLength(a, "radius", f.radiusPt, t);
      readLength(a, "waste", f.wastePt, t);
    } else if (kind == "ellipse") {
      f.shape = LabelShape::Ellipse;
      readLength(a, "width", f.widthPt, t);
      readLength(a, "height", f.heightPt, t);
      readLength(a, "waste", f.wastePt, t);
    } else if (kind == "cd") {
      f.shape = LabelShape::Cd;
      readLength(a, "radius", f.radiusPt, t);
      readLength(a, "hole", f.holePt, t);
      readLength(a, "width", f.widthPt, t);
      readLength(a, "height", f.heightPt, t);
      readLength(a, "waste", f.wastePt, t);
    } else {
      unusable(t, "its labels are of the shape \"" + std::string(kind) + "\", which cannot take an address");
    }
  }

  void startLayout(const Attributes& a, LabelTemplate& t) {
    LabelLayout layout;
    layout.nx = count(a, "nx", t);
    layout.ny = count(a, "ny", t);
    readLength(a, "x0", layout.x0Pt, t);
    readLength(a, "y0", layout.y0Pt, t);
    readLength(a, "dx", layout.dxPt, t);
    readLength(a, "dy", layout.dyPt, t);
    // A step is needed only in a direction with more than one label: nx=1 and ny=10 needs dy but
    // not dx. The layout is added either way, and the reason tells that it cannot be used.
    if ((layout.nx > 1 && !a.find("dx")) || (layout.ny > 1 && !a.find("dy")))
      unusable(t, "a Layout of several labels has no dx or dy");
    t.layouts.push_back(layout);
  }

  // The first reason stays; later faults of the same template do not replace it.
  static void unusable(LabelTemplate& t, std::string reason) {
    if (t.unusable.empty()) t.unusable = std::move(reason);
  }

  // Gives no value both for an absent attribute and for a bad one, but only the bad one marks the
  // template. Zero passes.
  static std::optional<double> length(const Attributes& a, const char* name, LabelTemplate& t) {
    const char* text = a.find(name);
    if (!text) return std::nullopt;
    std::optional<double> value = parseLength(text);
    if (!value || *value < 0) {
      unusable(t, std::string(name) + "=\"" + text + "\" is not a length");
      return std::nullopt;
    }
    return value;
  }

  static void readLength(const Attributes& a, const char* name, double& into, LabelTemplate& t) {
    if (auto value = length(a, name, t)) into = *value;
  }

  // An absent count means 1. The number must reach the end of the text, so "3x" is refused, as are
  // 0 and 1001. A number too large for long comes back from strtol as its limit and fails the
  // range check, which also keeps the cast to int exact.
  static int count(const Attributes& a, const char* name, LabelTemplate& t) {
    const char* text = a.find(name);
    if (!text) return 1;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 1 || value > 1000) {
      unusable(t, std::string(name) + "=\"" + text + "\" is not a number of labels");
      return 1;
    }
    return static_cast<int>(value);
  }

  TemplateFileReading& reading_;
  int depth_ = 0;
  bool inTemplate_ = false;
  // Has a meaning only while inTemplate_ is true.
  int templateDepth_ = 0;
  bool frameSeen_ = false;
  int inFrame_ = 0;  // the depth of the label shape's element; 0 outside it
};

}  // namespace

TemplateFileReading readTemplateFile(std::string_view xml, std::string_view fileName) {
  TemplateFileReading reading;
  TemplateHandler handler(reading);
  Parser parser;
  XML_Parser p = parser.handle.get();
  // Expat keeps just this pointer, so the handler must stay in place until parseAll returns.
  XML_SetUserData(p, &handler);
  XML_SetElementHandler(
      p,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        // Lambdas without captures convert to the plain function pointers expat takes; their state
        // comes in through data.
        static_cast<TemplateHandler*>(data)->start(name, Attributes(attributes));
      },
      [](void* data, const XML_Char*) { static_cast<TemplateHandler*>(data)->end(); });
  if (!parseAll(p, xml)) reading.problems.push_back(xmlProblem(p, fileName));
  return reading;
}

PaperSizesReading readPaperSizes(std::string_view xml, std::string_view fileName) {
  PaperSizesReading reading;
  Parser parser;
  XML_Parser p = parser.handle.get();
  XML_SetUserData(p, &reading);
  // A start handler is enough, since a paper is complete in its attributes. Paper-size counts at
  // any depth.
  XML_SetStartElementHandler(p, [](void* data, const XML_Char* name, const XML_Char** pairs) {
    if (std::strcmp(name, "Paper-size") != 0) return;
    Attributes a(pairs);
    auto& into = *static_cast<PaperSizesReading*>(data);
    Paper paper;
    paper.id = a.text("id");
    paper.name = a.find("_name") ? a.text("_name") : a.text("name");
    std::optional<double> w = parseLength(a.text("width")), h = parseLength(a.text("height"));
    // Zero is refused here, unlike in a template's lengths. The faulty paper is left out with a
    // problem, and the rest of the file is still read.
    if (paper.id.empty() || !w || !h || *w <= 0 || *h <= 0) {
      into.problems.push_back("the paper \"" + paper.id + "\" has no size");
      return;
    }
    paper.widthPt = *w;
    paper.heightPt = *h;
    into.papers.push_back(std::move(paper));
  });
  if (!parseAll(p, xml)) reading.problems.push_back(xmlProblem(p, fileName));
  return reading;
}

}  // namespace markat::labels

#include "model/render/drawing/FontSetup.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace markat::render::drawing {
namespace {

// Debian's fonts-urw-base35 and fonts-dejavu-core faces, the caches fontconfig keeps (the system's first, then
// the user's), and the system's defaults for how glyphs are rasterised (antialiased, light
// hinting), so that a PNG comes out as it does under the system's configuration.
constexpr char kConfiguration[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/opentype/urw-base35</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)";

class Fonts {
 public:
  void setUpFor(const markat_render_document_v2& document) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) start();
    for (size_t p = 0; p < document.page_count && own_; ++p) {
      const markat_render_page_v2& page = document.pages[p];
      for (size_t t = 0; t < page.text_count && own_; ++t) {
        const markat_render_text_v1& text = page.texts[t];
        // The same default as the drawing's.
        std::pair<std::string, bool> face{text.family ? text.family : "Nimbus Mono PS", text.bold != 0};
        if (found_.contains(face)) continue;
        if (ownHas(face.first, face.second)) {
          found_.insert(face);
        } else {
          useSystems();
        }
      }
    }
  }

 private:
  void start() {
    started_ = true;
    own_ = created_ = FcConfigCreate();
    if (own_ && FcConfigParseAndLoadFromMemory(own_, reinterpret_cast<const FcChar8*>(kConfiguration), FcFalse) &&
        FcConfigSetCurrent(own_))
      return;
    useSystems();
  }

  // As cairo asks for a face: the family, upright, medium or bold. Found when the match is
  // of that family and weight, not a stand-in.
  bool ownHas(const std::string& family, bool bold) const {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    FcConfigSubstitute(own_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(own_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool sameFamily = false;
    FcChar8* name = nullptr;
    for (int i = 0; !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      sameFamily = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    int weight = 0;
    bool sameWeight = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                      (weight >= FC_WEIGHT_DEMIBOLD) == bold;
    FcPatternDestroy(match);
    return sameFamily && sameWeight;
  }

  // Cairo finds the faces through the current configuration. Both stay referenced here
  // for the life of the process, as cairo's faces may have been resolved through ours.
  void useSystems() {
    own_ = nullptr;
    system_ = FcInitLoadConfigAndFonts();
    if (system_) FcConfigSetCurrent(system_);
  }

  std::mutex mutex_;
  bool started_ = false;
  FcConfig* created_ = nullptr;
  FcConfig* own_ = nullptr;  // null once the system's configuration is in use
  FcConfig* system_ = nullptr;
  std::set<std::pair<std::string, bool>> found_;
};

}  // namespace

void setUpFontsFor(const markat_render_document_v2& document) {
  static Fonts fonts;
  fonts.setUpFor(document);
}

}  // namespace markat::render::drawing

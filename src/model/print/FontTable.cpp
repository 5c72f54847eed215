#include "model/print/FontTable.h"

namespace markat::print {
namespace {

const std::string kFontPrefix = "\x1b&l0L\x1b";  // perforation skip off, then the font

}

const FontEntry* findFont(std::string_view fontCode) {
  for (const FontEntry& entry : FontTable)
    if (fontCode.size() == 1 && fontCode[0] == entry.code) return &entry;
  return nullptr;
}

std::string buildAddressFontEscape(std::string_view fontCode) {
  const FontEntry* entry = findFont(fontCode);
  return entry ? kFontPrefix + entry->addressFontText : std::string();
}

std::string smallReturnAddressEscape(std::string_view fontCode) {
  const FontEntry* entry = findFont(fontCode);
  return entry ? kFontPrefix + entry->smallReturnAddressText : std::string();
}

}  // namespace markat::print

/*
 * Looks a one-character code up in the constant table and wraps the row's text as a printer
 * command.
 */
#include "model/print/FontTable.h"

#include "model/print/PclCommands.h"

namespace markat::print {

// The pointer is into the constant table, so it stays valid; an empty or longer code gives
// nullptr.
const FontEntry* findFont(std::string_view fontCode) {
  for (const FontEntry& entry : FontTable)
    if (fontCode.size() == 1 && fontCode[0] == entry.code) return &entry;
  return nullptr;
}

std::string buildAddressFontEscape(std::string_view fontCode) {
  const FontEntry* entry = findFont(fontCode);
  return entry ? pcl::fontSelection(entry->addressFontText) : std::string();
}

std::string smallReturnAddressEscape(std::string_view fontCode) {
  const FontEntry* entry = findFont(fontCode);
  return entry ? pcl::fontSelection(entry->smallReturnAddressText) : std::string();
}

}  // namespace markat::print

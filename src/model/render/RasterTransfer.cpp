#include "model/render/RasterTransfer.h"

#include <algorithm>

namespace markat::render {
namespace {

// Each command byte gives the count of bytes that follow it (its top three bits, plus
// one) and how many bytes of the seed row to keep before them (its low five bits; 31
// adds the next byte, and a 255 there the one after it, up to a byte below 255).
void applyDeltaRow(std::string_view data, std::size_t widest, std::string& seed) {
  std::size_t at = 0, i = 0;
  while (i < data.size()) {
    const auto command = static_cast<unsigned char>(data[i++]);
    std::size_t count = (command >> 5) + 1u;
    std::size_t offset = command & 0x1Fu;
    if (offset == 31)
      for (unsigned char more = 255; more == 255 && i < data.size();) offset += more = static_cast<unsigned char>(data[i++]);
    at += offset;
    for (; count > 0 && i < data.size(); --count, ++at, ++i) {
      if (at >= widest) continue;
      if (at >= seed.size()) seed.resize(at + 1, '\0');
      seed[at] = data[i];
    }
  }
}

}  // namespace

std::optional<RasterCompression> rasterCompression(double method) {
  if (method == 0) return RasterCompression::None;
  if (method == 3) return RasterCompression::DeltaRow;
  return std::nullopt;
}

void decodeRasterRow(RasterCompression compression, std::string_view data, std::size_t widest, std::string& seed) {
  if (compression == RasterCompression::DeltaRow)
    applyDeltaRow(data, widest, seed);
  else
    seed.assign(data.substr(0, std::min(data.size(), widest)));
}

}  // namespace markat::render

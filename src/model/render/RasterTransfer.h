#pragma once
// Raster rows as a transfer brings them: unencoded, or as the bytes that change the row
// before (delta row, compression method 3).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace markat::render {

enum class RasterCompression { None, DeltaRow };

// The method an ESC "*b#M" selects, if the reader knows it.
std::optional<RasterCompression> rasterCompression(double method);

// Turns the seed row (the row before, empty at the start of a raster) into the row the
// transfer's data brings, cut after its widest bytes as the page's edge cuts it; a delta
// row without data repeats the seed row.
void decodeRasterRow(RasterCompression compression, std::string_view data, std::size_t widest, std::string& seed);

}  // namespace markat::render

#pragma once
// Rendered pages read back as pixels: PNG through cairo, PGM as gpcl6 writes it.
#include <cairo.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace markat::test {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A grey image: true where a pixel is inked.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> dark;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && dark[y * width + x]; }
};

// A pixel is inked where its grey (0 black to 255 white) is below darkBelow: 128 for
// black ink, higher to count a grey one.
inline Ink readPng(const std::string& path, int darkBelow = 128) {
  Ink ink;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    ink.width = cairo_image_surface_get_width(s);
    ink.height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    ink.dark.resize(static_cast<std::size_t>(ink.width) * ink.height);
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x) {
        const unsigned char* px = data + y * stride + x * 4;
        ink.dark[y * ink.width + x] = (px[0] + px[1] + px[2]) / 3 < darkBelow;
      }
  }
  cairo_surface_destroy(s);
  return ink;
}

inline Ink readPgm(const std::string& path, int darkBelow = 128) {
  Ink ink;
  std::string bytes = readFile(path);
  // P5, width, height, maximum, each after blanks or "#" comment lines; one blank before the data.
  std::vector<std::string> fields;
  std::size_t offset = 0;
  while (fields.size() < 4 && offset < bytes.size()) {
    if (std::isspace(static_cast<unsigned char>(bytes[offset]))) {
      ++offset;
    } else if (bytes[offset] == '#') {
      while (offset < bytes.size() && bytes[offset] != '\n') ++offset;
    } else {
      std::size_t end = offset;
      while (end < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[end]))) ++end;
      fields.push_back(bytes.substr(offset, end - offset));
      offset = end;
    }
  }
  ++offset;
  if (fields.size() < 4) return {};
  ink.width = std::atoi(fields[1].c_str());
  ink.height = std::atoi(fields[2].c_str());
  if (fields[0] != "P5" || bytes.size() < offset + static_cast<std::size_t>(ink.width) * ink.height) return {};
  ink.dark.resize(static_cast<std::size_t>(ink.width) * ink.height);
  for (std::size_t i = 0; i < ink.dark.size(); ++i) ink.dark[i] = static_cast<unsigned char>(bytes[offset + i]) < darkBelow;
  return ink;
}

}  // namespace markat::test

#pragma once
// The file of each page of a PNG rendering, shared by the program and the module.
#include <string>

namespace markat::render {

// path itself for a job of one page; with -1, -2, ... before the extension for more
// (env.png: env-1.png, env-2.png; a name without an extension gets the number at its end).
inline std::string pngPagePath(const std::string& path, int index, int pageCount) {
  if (pageCount <= 1) return path;
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(index + 1) + path.substr(dot);
}

// Every PNG page carries a text chunk of this keyword holding its job's mark, so that a
// later job under the same name removes only pages MARKAT wrote.
inline constexpr const char* PageMarkKeyword = "MARKAT";

// The mark of a job's pages: the output's file name without its directory.
inline std::string pageMarkOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace markat::render

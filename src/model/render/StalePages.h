#pragma once
// The PNG pages an earlier job left under the same output name: removed when they carry
// that job name's mark, so that a file of the user's at such a name is never touched.
#include <string>
#include <vector>

namespace markat::render {

// True when the file is a PNG whose text chunks hold the mark of the output path.
bool carriesPageMark(const std::string& file, const std::string& outputPath);

// After a job of pageCount pages at path: removes the marked pages beyond them (and
// path's own file after a job of several pages). Returns the files at those names that
// were left because they are not MARKAT's pages.
std::vector<std::string> removeStalePages(const std::string& path, int pageCount);

// What the user is told of such a file, left at a page name of the output they named.
std::string leftFileNotice(const std::string& file, const std::string& output);

}  // namespace markat::render

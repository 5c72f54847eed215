#pragma once
// Reads the glabels template format: files of <Template> elements and the file of paper
// sizes. What a file holds is taken as it stands; resolving papers and equiv= copies is
// TemplateResolver's job.
#include <string>
#include <string_view>
#include <vector>

#include "model/labels/LabelTemplate.h"

namespace markat::labels {

struct TemplateFileReading {
  // In the file's order. A template whose attributes cannot be read says why in unusable.
  std::vector<LabelTemplate> templates;
  // The file's own faults ("not well-formed at line 12"), named with fileName.
  std::vector<std::string> problems;
};

TemplateFileReading readTemplateFile(std::string_view xml, std::string_view fileName);

struct PaperSizesReading {
  std::vector<Paper> papers;
  std::vector<std::string> problems;
};

PaperSizesReading readPaperSizes(std::string_view xml, std::string_view fileName);

}  // namespace markat::labels

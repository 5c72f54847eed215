#pragma once
// Templates as read made whole: each equiv= copy takes the shape and layouts of the part
// it names (through chains), each paper its size, and each template that cannot take an
// address says why.
#include <string>
#include <vector>

#include "model/labels/LabelTemplate.h"

namespace markat::labels {

// The first of several templates of one brand and part wins: the caller passes the
// user's own before the installed ones.
TemplateDatabase resolveTemplates(std::vector<LabelTemplate> read, const std::vector<Paper>& papers,
                                  std::vector<std::string> problems);

}  // namespace markat::labels

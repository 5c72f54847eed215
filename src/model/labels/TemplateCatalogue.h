#pragma once
// Finding templates: by a text in brand, part or description, and by brand and part as a
// user types them ("Avery 5160", "avery l7160", "Online Labels OL875").
#include <string>
#include <string_view>
#include <vector>

#include "model/labels/LabelTemplate.h"

namespace markat::labels {

// The usable templates whose brand, part or description holds text (any case; every
// template for an empty text), the address-label products first, then by brand and part.
std::vector<const LabelTemplate*> matchingTemplates(const TemplateDatabase& database, std::string_view text);

// The template named: the longest brand that begins text (any case), then its part (any
// case). nullptr when there is none; one that cannot take an address says why in unusable.
const LabelTemplate* findTemplate(const TemplateDatabase& database, std::string_view text);

// "BRAND PART": the name findTemplate takes.
std::string templateName(const LabelTemplate& t);

// The template used when none is named: Avery 5160 (30 a sheet, US Letter), or Avery L7160
// (21 a sheet, A4) where the paper is A4.
std::string defaultTemplateName(bool a4Paper);

int labelsPerSheet(const LabelTemplate& t);

// The paper as a message names it: its name, or the size of a paper of its own
// ("169.3 x 200 mm"), which its template calls Other.
std::string paperText(const Paper& paper);

// One line of the list: brand and part, description, labels a sheet, label size, paper.
std::string describeTemplate(const LabelTemplate& t);

}  // namespace markat::labels

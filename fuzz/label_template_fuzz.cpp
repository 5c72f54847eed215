// The template reader on arbitrary bytes, as a user's own template file: it never fails,
// and every template it resolves as usable has labels with room for text on a paper.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/labels/LabelGeometry.h"
#include "model/labels/LabelPlan.h"
#include "model/labels/TemplateCatalogue.h"
#include "model/labels/TemplateReader.h"
#include "model/labels/TemplateResolver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace markat::labels;
  TemplateFileReading reading = readTemplateFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  std::vector<Paper> papers{{"US-Letter", "US Letter", 612, 792}, {"A4", "A4", 595.28, 841.89}};
  TemplateDatabase database = resolveTemplates(std::move(reading.templates), papers, std::move(reading.problems));
  for (const LabelTemplate& t : database.templates) {
    describeTemplate(t);
    if (!t.unusable.empty()) continue;
    Rect inner = innerRectangle(t);
    if (!(inner.width > 0 && inner.height > 0) || labelsPerSheet(t) <= 0) std::abort();
    // Two labels of one address from the sheet's last label on, as printing lays them out.
    LabelAddress address{1, {"JANE DOE", "1 MAIN ST", "SPRINGFIELD IL 62704", "", ""}};
    planLabels(t, {address}, 2, labelsPerSheet(t), labelFontOf("C"), markat::app::BarcodeKind::Postnet);
  }
  findTemplate(database, "Avery 5160");
  matchingTemplates(database, "a");
  return 0;
}

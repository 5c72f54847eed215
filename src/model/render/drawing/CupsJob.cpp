// The PDF to CUPS as an ordinary document through libcups: no shell, no lp program.
#include <cups/cups.h>

#include "model/render/drawing/CupsJob.h"

namespace markat::render::drawing {

int submitToCups(const std::string& pdf, const char* queue, const char* title, const char* media, std::string& reason) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue && *queue ? queue : nullptr, nullptr);
  if (!dest) {
    reason = queue && *queue ? std::string("no printer queue ") + queue + ": " + cupsLastErrorString()
                             : std::string("no default printer: ") + cupsLastErrorString();
    return 0;
  }
  std::string name = dest->name;
  cupsFreeDests(1, dest);
  cups_option_t* options = nullptr;
  int optionCount = 0;
  if (media && *media) optionCount = cupsAddOption(CUPS_MEDIA, media, optionCount, &options);
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title && *title ? title : "MARKAT", optionCount, options);
  cupsFreeOptions(optionCount, options);
  if (job <= 0) {
    reason = cupsLastErrorString();
    return 0;
  }
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, "markat.pdf", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
    reason = cupsLastErrorString();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    return 0;
  }
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
    reason = cupsLastErrorString();
    cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    return 0;
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) != IPP_STATUS_OK) {
    reason = cupsLastErrorString();
    return 0;
  }
  return job;
}

}  // namespace markat::render::drawing

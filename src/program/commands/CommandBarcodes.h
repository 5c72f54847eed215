#pragma once
// The bar codes of a command's print job: the mailing file read once for the run, and the
// job's serials taken before anything is sent.
#include <cstdint>
#include <cstdio>

#include "model/print/JobBarcodes.h"
#include "model/settings/ImbSettings.h"
#include "platform/FileSystem.h"

namespace markat::app {

// The mailing file, its problems told once for the run (and with bar codes on, a field
// whose lack prints no bar code).
ImbSettings readBarcodeSettings(platform::FileSystem& files, bool barCodesOn, std::FILE* err);

// The serials of a job of pieces, stored before the port is opened; a store that fails
// ends the run with nothing sent.
print::JobBarcodes startBarcodes(platform::FileSystem& files, const ImbSettings& settings, bool barCodesOn,
                                 std::uint64_t pieces, std::FILE* err);

}  // namespace markat::app

#pragma once
// How a printer capture begins, to tell one from a file that was never sent to a printer.
#include <string_view>

namespace markat::render {

// True when the bytes begin with a printer reset (ESC "E"), perhaps after a PJL universal
// exit (ESC "%-12345X") and PJL command lines ("@PJL ...", each ended by LF).
bool beginsAsPclJob(std::string_view bytes);

}  // namespace markat::render

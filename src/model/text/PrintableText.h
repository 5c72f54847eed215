#pragma once
// Text read from a file, made safe for the device it goes to.
#include <string>
#include <string_view>

namespace markat::app {

// For a message on the terminal: a control byte (below 32, 127, or a C1 control in UTF-8)
// would be obeyed there, so it shows as '?'.
std::string printableText(std::string_view text);

// The same for a message of several lines: its line ends stay, every other control shows as '?'.
std::string printableLines(std::string_view text);

// Text of a record as it goes to a printer: a control byte (1 to 31, or 127) would be a
// printer command there (ESC E resets the job), so it prints as a blank. Every other byte
// is sent as it is: NUL is no command, printers pass over it, and an empty return-address
// file prints as the lines of NULs it reads as.
std::string printerSafeText(std::string_view text);

}  // namespace markat::app

#pragma once
// Text read from a file, made safe to put in a message for the terminal: a control byte
// (below 32, 127, or a C1 control in UTF-8) would be obeyed there, so it shows as '?'.
#include <string>
#include <string_view>

namespace markat::app {

std::string printableText(std::string_view text);

}  // namespace markat::app

#pragma once
// Text given on the command line (UTF-8) as a screen's typing field would hold it.
#include <string>
#include <string_view>

namespace markat::app {

// The text in code page 437, characters the code page lacks transliterated as typing
// them gives them. Throws UsageError naming the option for control characters, which a
// typing field never takes, and for text longer than a typing field holds.
std::string typedText(const std::string& utf8, std::string_view option);

}  // namespace markat::app

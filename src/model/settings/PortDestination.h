#pragma once
// What a printer port may lead to. One set of rules for --lptN, the ports file and
// `markat port`, so that no value from any of them can become a command or an option.
#include <optional>
#include <string>
#include <string_view>

namespace markat::app {

// Why DEST cannot be where a port leads, in a few words; nullopt when it can.
std::optional<std::string> destinationProblem(std::string_view destination);

// How a port's destination reads in listings: the destination itself, or "file LPTn.PRN"
// for a port that has none.
std::string destinationText(int port, std::string_view destination);

// "LPTn.PRN": the capture file a port without a destination writes to.
std::string captureFileName(int port);

// 1 to 3 for "LPT1" to "LPT3" in any case, with or without the colon; 0 for anything else.
int portOfName(std::string_view name);

}  // namespace markat::app

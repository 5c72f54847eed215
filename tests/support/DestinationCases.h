#pragma once
// Where a printer port may lead, and why it may not: one table for the reading of a
// destination and for the ports that open it.
#include <ostream>
#include <string>
#include <vector>

namespace markat::test {

struct DestinationCase {
  std::string destination;
  std::string kind;         // what it is read as; empty when it is refused
  std::string problemPart;  // of the reason it is refused
};
inline void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.destination; }

inline const std::vector<DestinationCase>& destinationCases() {
  static const std::vector<DestinationCase> cases = {
      {"lp", "lp", ""},
      {"lp:office_2.b", "lp", ""},
      {"print", "print", ""},
      {"print:Office-Laser", "print", ""},
      {"pdf:env.pdf", "pdf", ""},
      {"png:/tmp/preview/env.png", "png", ""},
      {"socket:printer:9100", "socket", ""},
      {"/dev/usb/lp0", "device", ""},
      {"capture.prn", "capture file", ""},
      {"", "", "empty"},
      {"lp:", "", "lp: names no queue"},
      {"lp:a;rm -rf x", "", "queue name"},
      {"lp:x;rm", "", "queue name"},
      {"lp:-d", "", "queue name"},
      {"lp:two words", "", "queue name"},
      {"lp:$(reboot)", "", "queue name"},
      {"lp:a/b", "", "queue name"},
      {"print:-o", "", "queue name"},
      {"print:a b", "", "queue name"},
      {"pdf:", "", "needs a FILE"},
      {"png:", "", "needs a FILE"},
      {"socket:", "", "socket:HOST"},
      {"socket::9100", "", "socket:HOST"},
      {"socket:host:0", "", "socket:HOST"},
      {"socket:host:65536", "", "socket:HOST"},
      {"socket:host:99999", "", "socket:HOST"},
      {"socket:host:lp", "", "socket:HOST"},
      {"socket:[::1", "", "socket:HOST"},
      {"-x", "", "'-'"},
      {"file\nLPT2=lp", "", "control"},
  };
  return cases;
}

}  // namespace markat::test

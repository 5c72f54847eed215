#pragma once
// What a printer port may lead to. One set of rules for --lptN, the ports file and
// `markat port`, so that no value from any of them can become a command or an option.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/SocketPort.h"
#include "platform/SpoolerPort.h"

namespace markat::app {

// Where a port leads, read from its text once. Paths are as they are opened: a relative
// one taken from the data directory.
struct CaptureFile {  // any other path: each job appended whole
  std::string path;
};
struct Device {  // a character device or a named pipe, e.g. /dev/usb/lp0
  std::string path;
};
struct LpQueue {  // lp or lp:QUEUE: the spooler, as a raw job
  platform::QueueName queue;
};
struct SocketPrinter {  // socket:HOST[:PORT]
  platform::SocketAddress address;
};
// pdf:FILE and png:FILE: FILE as given, and the path it is at.
struct PdfFile {
  std::string file;
  std::string path;
};
struct PngFile {
  std::string file;
  std::string path;
};
struct PrintQueue {  // print or print:QUEUE: rendered to PDF and printed through CUPS
  platform::QueueName queue;
};
using Destination = std::variant<CaptureFile, Device, LpQueue, SocketPrinter, PdfFile, PngFile, PrintQueue>;

// What DEST leads to, relative paths taken from `directory` (the current one when it is
// empty); or why it cannot be where a port leads, in a few words. One set of rules for
// --lptN, the ports file, `markat port`, the printer-port screen and the ports that open it.
struct DestinationReading {
  std::optional<Destination> destination;
  std::string problem;  // when there is no destination
};
DestinationReading readDestination(std::string_view destination, std::string_view directory = {});

// What DEST leads to, for a port about to open it; throws IoError (Other) with the problem
// for one that cannot be where a port leads.
Destination readableDestination(std::string_view destination, std::string_view directory);

// Why DEST cannot be where a port leads, in a few words; nullopt when it can.
std::optional<std::string> destinationProblem(std::string_view destination);

// Whether the destination renders its jobs (pdf:, png:, print, print:QUEUE) rather than
// passing their PCL on to a printer.
bool isRenderingDestination(std::string_view destination);

// How a port's destination reads in listings: the destination itself, or "file LPTn.PRN"
// for a port that has none.
std::string destinationText(int port, std::string_view destination);

// "LPTn.PRN": the capture file a port without a destination writes to.
std::string captureFileName(int port);

// 1 to 3 for "LPT1" to "LPT3" in any case, with or without the colon; 0 for anything else.
int portOfName(std::string_view name);

}  // namespace markat::app

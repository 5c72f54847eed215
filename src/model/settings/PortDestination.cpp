/*
 * Turns the text of a port's destination into one typed value, or into a message saying why it is
 * refused. readDestination holds the rules; the three functions after it read the text afresh and
 * differ in what they hand back: the value or an exception, the problem alone, or whether jobs are
 * rendered. Nothing is kept between calls, but telling a device from a capture file looks at the
 * file system, so the same text can read differently later.
 */
#include "model/settings/PortDestination.h"

#include "platform/DevicePort.h"
#include "platform/IoError.h"

namespace markat::app {
namespace {

DestinationReading refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

template <typename Kind>
DestinationReading queueReading(std::string_view prefix, std::string_view queue) {
  if (auto name = platform::QueueName::of(queue)) return {Kind{*name}, {}};
  if (queue.empty()) {
    // The prefix comes with its colon, dropped here to name the short form: "lp:" gives "lp".
    std::string alone(prefix.substr(0, prefix.size() - 1));
    return refused(std::string(prefix) + " names no queue (" + alone + " alone is the default one)");
  }
  return refused(std::string(prefix) + std::string(queue) +
                 ": a queue name is letters, digits, '_', '-' and '.', not beginning with '-'");
}

std::string inDirectory(std::string_view path, std::string_view directory) {
  if (path.starts_with('/')) return std::string(path);
  // An empty directory becomes ".", since joining with "" would turn "out.prn" into "/out.prn" at
  // the root.
  return (directory.empty() ? std::string(".") : std::string(directory)) + "/" + std::string(path);
}

}  // namespace

DestinationReading readDestination(std::string_view destination, std::string_view directory) {
  // Tested first because front() below needs at least one character.
  if (destination.empty()) return refused("the destination is empty");
  // The ports file keeps one destination a line.
  for (char c : destination)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refused("a destination holds no control characters");
  // Nothing that reads as an option of this program.
  if (destination.front() == '-') return refused(std::string(destination) + ": a destination does not begin with '-'");
  // Whole words only: "lpx" matches neither these nor the prefixes and ends up as a path.
  if (destination == "lp") return {LpQueue{}, {}};
  if (destination == "print") return {PrintQueue{}, {}};
  if (destination.starts_with("lp:")) return queueReading<LpQueue>("lp:", destination.substr(3));
  if (destination.starts_with("print:")) return queueReading<PrintQueue>("print:", destination.substr(6));
  if (destination.starts_with("socket:")) {
    if (auto address = platform::parseSocketAddress(destination.substr(7))) return {SocketPrinter{*address}, {}};
    return refused(std::string(destination) + ": give socket:HOST or socket:HOST:PORT");
  }
  for (std::string_view prefix : {"pdf:", "png:"}) {
    if (!destination.starts_with(prefix)) continue;
    if (destination.size() == prefix.size()) return refused(std::string(prefix) + " needs a FILE");
    std::string file(destination.substr(prefix.size()));
    std::string path = inDirectory(file, directory);
    // The path was built from file above, so file can be moved away now.
    if (prefix == "pdf:") return {PdfFile{std::move(file), std::move(path)}, {}};
    return {PngFile{std::move(file), std::move(path)}, {}};
  }
  // Text that matched no form above is taken as a path. The device test gets the joined path, the
  // one the port will open.
  std::string path = inDirectory(destination, directory);
  if (platform::isDevicePath(path)) return {Device{std::move(path)}, {}};
  return {CaptureFile{std::move(path)}, {}};
}

Destination readableDestination(std::string_view destination, std::string_view directory) {
  DestinationReading reading = readDestination(destination, directory);
  if (!reading.destination) throw platform::IoError(platform::IoCondition::Other, reading.problem);
  return std::move(*reading.destination);
}

std::optional<std::string> destinationProblem(std::string_view destination) {
  // No directory is passed: it shapes only the paths, never whether the text is refused.
  DestinationReading reading = readDestination(destination);
  if (reading.destination) return std::nullopt;
  return std::move(reading.problem);
}

bool isRenderingDestination(std::string_view destination) {
  const std::optional<Destination> read = readDestination(destination).destination;
  // Refused text counts as not rendering.
  return read && (std::holds_alternative<PdfFile>(*read) || std::holds_alternative<PngFile>(*read) ||
                  std::holds_alternative<PrintQueue>(*read));
}

std::string captureFileName(int port) { return "LPT" + std::to_string(port) + ".PRN"; }

std::string destinationText(int port, std::string_view destination) {
  if (destination.empty()) return "file " + captureFileName(port);
  return std::string(destination);
}

int portOfName(std::string_view name) {
  // One colon at most goes: "LPT1::" keeps five characters and gives 0.
  if (name.ends_with(':')) name.remove_suffix(1);
  if (name.size() != 4) return 0;
  // Setting bit 0x20 lowers a letter: 'L' is 0x4C and becomes 0x6C, 'l'.
  for (std::size_t i = 0; i < 3; ++i)
    if ((name[i] | 0x20) != "lpt"[i]) return 0;
  return name[3] >= '1' && name[3] <= '3' ? name[3] - '0' : 0;
}

}  // namespace markat::app

/*
 * Decides by prefix whether a text may be a port's destination, and names ports and their capture
 * files. The tests that hold for every destination come first, for empty text, control characters
 * and a leading '-'; then queues and sockets go to the platform's own checks. The rules only look
 * at the text: nothing is opened or looked up here.
 */
#include "model/settings/PortDestination.h"

#include "platform/SocketPort.h"
#include "platform/SpoolerPort.h"

namespace markat::app {
namespace {

std::optional<std::string> queueProblem(std::string_view prefix, std::string_view queue) {
  if (platform::isQueueName(queue)) return std::nullopt;
  if (queue.empty()) {
    // The prefix without its colon: "lp:" gives "lp", the form that is accepted without a queue.
    std::string alone(prefix.substr(0, prefix.size() - 1));
    return std::string(prefix) + " names no queue (" + alone + " alone is the default one)";
  }
  return std::string(prefix) + std::string(queue) +
         ": a queue name is letters, digits, '_', '-' and '.', not beginning with '-'";
}

}  // namespace

std::optional<std::string> destinationProblem(std::string_view destination) {
  if (destination.empty()) return "the destination is empty";
  // The ports file keeps one destination a line.
  for (char c : destination)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a destination holds no control characters";
  // Nothing that reads as an option of this program.
  if (destination.front() == '-') return std::string(destination) + ": a destination does not begin with '-'";
  if (destination == "lp" || destination == "print") return std::nullopt;
  if (destination.starts_with("lp:")) return queueProblem("lp:", destination.substr(3));
  if (destination.starts_with("print:")) return queueProblem("print:", destination.substr(6));
  if (destination.starts_with("socket:")) {
    if (platform::parseSocketAddress(destination.substr(7))) return std::nullopt;
    return std::string(destination) + ": give socket:HOST or socket:HOST:PORT";
  }
  for (std::string_view prefix : {"pdf:", "png:"})
    if (destination.starts_with(prefix) && destination.size() == prefix.size())
      return std::string(prefix) + " needs a FILE";
  // Text with no known prefix is accepted as it stands, as is "pdf:" or "png:" with something
  // after it.
  return std::nullopt;
}

std::string captureFileName(int port) { return "LPT" + std::to_string(port) + ".PRN"; }

std::string destinationText(int port, std::string_view destination) {
  if (destination.empty()) return "file " + captureFileName(port);
  return std::string(destination);
}

int portOfName(std::string_view name) {
  if (name.ends_with(':')) name.remove_suffix(1);
  if (name.size() != 4) return 0;
  // Setting bit 0x20 turns 'L' (0x4C) into 'l' (0x6C), and no byte but the two cases of a letter
  // matches it. "lpt2:" loses its colon, passes and gives 2.
  for (std::size_t i = 0; i < 3; ++i)
    if ((name[i] | 0x20) != "lpt"[i]) return 0;
  return name[3] >= '1' && name[3] <= '3' ? name[3] - '0' : 0;
}

}  // namespace markat::app

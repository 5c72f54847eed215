/*
 * Reads the ports file into a PortsFile and writes it back without losing lines it does not
 * understand. readPortsFile checks the size, then parsePortsFile hands each line to takeLine,
 * which fills one slot per key or returns a problem. A refused line is both reported and kept as
 * it stood, and portsFileBytes puts the kept lines after the values. Page sizes are held as whole
 * PageSize values but written and compared by name.
 */
#include "model/settings/PortsFile.h"

#include "model/labels/LabelOrder.h"
#include "model/settings/PortDestination.h"
#include "model/settings/SettingLines.h"
#include "model/text/AsciiCase.h"

namespace markat::app {
namespace {

// On failure the problem lists the names of the sizes of the same kind, so the message follows the
// table in pageSizes(); on success problem is left alone.
std::optional<render::PageSize> findSize(render::PageKind kind, std::string_view name, std::string& problem) {
  if (auto size = render::findPageSize(kind, name)) return size;
  std::string names;
  for (const render::PageSize& size : render::pageSizes())
    if (size.kind == kind) names += (names.empty() ? "" : ", ") + std::string(size.name);
  problem = "\"" + std::string(name) + "\" is not " + (kind == render::PageKind::Envelope ? "an envelope" : "a paper") +
            " size (" + names + ")";
  return std::nullopt;
}

// Takes one "KEY=VALUE" line into ports; the problem when it cannot.
std::optional<std::string> takeLine(const SettingLine& line, PortsFile& ports, std::array<bool, 7>& seen) {
  if (!line.hasEquals) return "not KEY=VALUE";
  std::string_view key = line.key, value = line.value;
  std::string name = lowerAscii(key);
  std::size_t slot;
  // portOfName also takes "lpt1:", but a key with the colon is refused: only 4 characters get that
  // far. LPT1 to LPT3 become slots 0 to 2.
  if (int port = name.size() == 4 ? portOfName(name) : 0)
    slot = static_cast<std::size_t>(port - 1);
  else if (name == "envelope")
    slot = 3;
  else if (name == "paper")
    slot = 4;
  else if (name == "labels")
    slot = 5;
  else if (name == "label-order")
    slot = 6;
  else
    return "\"" + std::string(key) + "\" is not LPT1, LPT2, LPT3, envelope, paper, labels or label-order";
  if (seen[slot]) return std::string(key) + " is given twice";

  std::string problem;
  if (slot < 3) {
    if (auto why = destinationProblem(value)) return *why;
    ports.destinations[slot] = std::string(value);
  } else if (slot == 3) {
    // The result is assigned before it is tested, so a bad name leaves the field empty. No earlier
    // good value is lost by it, because a second line for a taken key was already turned away
    // above.
    if (!(ports.envelope = findEnvelope(value, problem))) return problem;
  } else if (slot == 4) {
    if (!(ports.paper = findPaper(value, problem))) return problem;
  } else if (slot == 5) {
    if (value.empty()) return "labels= names no template";
    ports.labels = std::string(value);
  } else {
    std::optional<labels::LabelOrder> order = labels::labelOrderOf(value);
    if (!order) return "label-order is list, name or zip";
    // Stores the word for the order that was recognised, not the text as typed.
    ports.labelOrder = std::string(labels::labelOrderWord(*order));
  }
  // Reached only by an accepted line, so a good line may still follow a bad one with the same key.
  seen[slot] = true;
  return std::nullopt;
}

// Equal when both are unset or both have the same name.
bool sameSize(const std::optional<render::PageSize>& a, const std::optional<render::PageSize>& b) {
  return a.has_value() == b.has_value() && (!a || a->name == b->name);
}

}  // namespace

bool PortsFile::operator==(const PortsFile& other) const {
  return destinations == other.destinations && sameSize(envelope, other.envelope) && sameSize(paper, other.paper) &&
         labels == other.labels && labelOrder == other.labelOrder && keptLines == other.keptLines;
}

std::optional<render::PageSize> findEnvelope(std::string_view name, std::string& problem) {
  return findSize(render::PageKind::Envelope, name, problem);
}

std::optional<render::PageSize> findPaper(std::string_view name, std::string& problem) {
  return findSize(render::PageKind::Paper, name, problem);
}

PortsFileReading parsePortsFile(std::string_view bytes) {
  PortsFileReading reading;
  std::array<bool, 7> seen{};
  for (const SettingLine& line : settingLines(bytes))
    if (auto problem = takeLine(line, reading.ports, seen)) {
      reading.problems.push_back(lineProblem(line, *problem));
      // line.text is a view into the caller's bytes; the string made here is a copy that outlives
      // them.
      reading.ports.keptLines.emplace_back(line.text);
    }
  return reading;
}

std::string portsFileBytes(const PortsFile& ports) {
  std::string bytes;
  for (std::size_t n = 0; n < ports.destinations.size(); ++n)
    if (!ports.destinations[n].empty()) bytes += "LPT" + std::to_string(n + 1) + "=" + ports.destinations[n] + "\n";
  if (ports.envelope) bytes += "envelope=" + std::string(ports.envelope->name) + "\n";
  if (ports.paper) bytes += "paper=" + std::string(ports.paper->name) + "\n";
  if (!ports.labels.empty()) bytes += "labels=" + ports.labels + "\n";
  if (!ports.labelOrder.empty()) bytes += "label-order=" + ports.labelOrder + "\n";
  // Last, so that a repeated key keeps its meaning: if "LPT1=a" was taken and "LPT1=b" kept, the
  // next read meets them in that order and takes a again.
  for (const std::string& line : ports.keptLines) bytes += line + "\n";
  return bytes;
}

PortsFileReading readPortsFile(platform::FileSystem& files) {
  if (!files.exists(PortsFileName)) return {};
  // Its size decides before anything is read: a file of this size is no ports file.
  struct Opened {
    platform::FileSystem& files;
    platform::FileSystem::Handle handle;
    // Closes the handle on the refusal, on the normal return and when a read throws.
    ~Opened() { files.close(handle); }
  } opened{files, files.openForReading(PortsFileName)};
  const std::uint64_t size = files.size(opened.handle);
  // A file of exactly 65536 bytes is still read.
  if (size > MaxPortsFileBytes) {
    PortsFileReading refused;
    refused.problems.push_back("is larger than 64 KiB: none of it is read");
    return refused;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // Cut to the count readAt returns: after a short read the rest of the buffer would be zero
  // bytes, parsed as text.
  bytes.resize(files.readAt(opened.handle, 0, bytes.data(), bytes.size()));
  return parsePortsFile(bytes);
}

void writePortsFile(platform::FileSystem& files, const PortsFile& ports) {
  files.replaceFile(PortsFileName, portsFileBytes(ports));
}

render::PageOptions pageOptionsOf(const PortsFile& ports) {
  // A size that is not set leaves the default PageOptions already holds.
  render::PageOptions options;
  if (ports.envelope) options.envelope = *ports.envelope;
  if (ports.paper) options.paper = *ports.paper;
  return options;
}

}  // namespace markat::app

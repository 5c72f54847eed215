#pragma once
// The ports file "MARKAT.PRT" beside MARKAT.CFG: where each printer port leads and the
// pages rendered jobs are drawn on, one "KEY=VALUE" line each, any of them missing:
//   LPT1=DEST  LPT2=DEST  LPT3=DEST  envelope=SIZE  paper=letter|a4
//   labels=BRAND PART  label-order=list|name|zip
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/render/PageModel.h"
#include "platform/FileSystem.h"

namespace markat::app {

inline constexpr const char* PortsFileName = "MARKAT.PRT";
// A larger file is refused whole: hand-edited lines are a few hundred bytes.
inline constexpr std::uint64_t MaxPortsFileBytes = 64 * 1024;

struct PortsFile {
  std::array<std::string, 3> destinations;  // [n - 1] for LPTn; empty: the capture file LPTn.PRN
  std::optional<render::PageSize> envelope;  // none: the default #10
  std::optional<render::PageSize> paper;     // none: US Letter
  std::string labels;                        // the label template; empty: the paper's default
  std::string labelOrder;                    // "list", "name" or "zip"; empty: list
  // The lines not taken, as they stood: written back after the rest, so that a copy of
  // the program that knows other keys finds its own lines again.
  std::vector<std::string> keptLines;
  bool operator==(const PortsFile&) const;
};

struct PortsFileReading {
  PortsFile ports;
  // One per line that was not taken ("line 3: LPT4=x: LPT4 is not a key of the file"),
  // its control bytes shown as '?'; or one for a file too large to read.
  std::vector<std::string> problems;
};

// Lines end in LF or CR LF; blanks around keys and values are not part of them; keys in
// any case. A line that is not a known key with an acceptable value, or that repeats a
// key, is left out and reported.
PortsFileReading parsePortsFile(std::string_view bytes);

// The file's bytes: the values that are set, in the order above, then the kept lines; LF
// line ends.
std::string portsFileBytes(const PortsFile& ports);

// The file of the data directory, only read; none there reads as every default.
PortsFileReading readPortsFile(platform::FileSystem& files);
// Replaces the file whole.
void writePortsFile(platform::FileSystem& files, const PortsFile& ports);

// The envelope and paper a rendered job is drawn on.
render::PageOptions pageOptionsOf(const PortsFile& ports);

// Why a page-size name is not an envelope (or paper), listing the ones that are.
std::optional<render::PageSize> findEnvelope(std::string_view name, std::string& problem);
std::optional<render::PageSize> findPaper(std::string_view name, std::string& problem);

}  // namespace markat::app

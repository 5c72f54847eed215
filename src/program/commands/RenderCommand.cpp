// markat render: a capture file (jobs appended as a port captured them) drawn as the
// printer would print it, into one PDF or PNG pages. Reads no list and takes no lock.
#include <cstdio>

#include "model/render/JobStart.h"
#include "model/render/PagePaths.h"
#include "model/render/PclReader.h"
#include "model/render/RenderClient.h"
#include "model/render/StalePages.h"
#include "model/settings/PortsFile.h"
#include "model/text/AsciiCase.h"
#include "platform/FileReplacement.h"
#include "program/PrinterOptions.h"
#include "program/commands/CommandArguments.h"
#include "program/commands/CommandPaths.h"
#include "program/commands/Commands.h"
#include "model/text/Counted.h"

namespace markat::app {
namespace {

constexpr OptionSpec kOptions[] = {
    {"--output", true, "FILE  FILE.pdf or FILE.png pages (default: the capture's name with .pdf)"},
    {"--envelope", true, "SIZE  the envelope of envelope jobs: 10, 9, DL, C5, C6, Monarch, A7"},
    {"--paper", true, "SIZE  the paper of listings: letter or a4"},
    {"--dpi", true, "N  the resolution of PNG pages, 72 to 1200 (default 300)"}};
constexpr int kMinDpi = 72;
constexpr int kMaxDpi = 1200;
constexpr std::size_t kEscapesNamed = 10;

// CAPTURE's name with .pdf in place of its extension (LPT1.PRN gives LPT1.pdf).
std::string defaultOutput(const std::string& capture) {
  std::size_t slash = capture.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = capture.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = capture.size();
  return capture.substr(0, dot) + ".pdf";
}

// By the name's extension; a stream without one (/dev/stdout, a pipe) takes PDF.
render::OutputFormat formatOf(const std::string& output, const std::string& path) {
  std::string name = lowerAscii(output);
  if (name.ends_with(".pdf")) return render::OutputFormat::Pdf;
  if (name.ends_with(".png")) return render::OutputFormat::Png;
  if (platform::isStreamOutput(path)) return render::OutputFormat::Pdf;
  throw UsageError("--output " + output + ": the file's name ends in .pdf or .png");
}

int dpiOf(const std::string& text) {
  bool digits = !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
  int dpi = digits ? std::stoi(text) : 0;
  if (dpi < kMinDpi || dpi > kMaxDpi)
    throw UsageError("--dpi " + text + ": give a number from " + std::to_string(kMinDpi) + " to " +
                     std::to_string(kMaxDpi));
  return dpi;
}

// An escape as a reader of the report can look for it in a dump: ESC, then its bytes.
std::string escapeText(const render::SkippedEscape& escape) {
  std::string text = "ESC ";
  for (unsigned char c : escape.text) {
    if (c >= 0x20 && c < 0x7f) {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text + " at byte " + std::to_string(escape.offset);
}

void reportSkipped(const std::vector<render::SkippedEscape>& skipped, const CommandContext& context) {
  if (skipped.empty()) return;
  std::string line = "skipped " + counted(skipped.size(), "escape", "escapes") + " the renderer does not know: ";
  for (std::size_t i = 0; i < skipped.size() && i < kEscapesNamed; ++i) line += (i ? ", " : "") + escapeText(skipped[i]);
  if (skipped.size() > kEscapesNamed) line += ", and " + std::to_string(skipped.size() - kEscapesNamed) + " more";
  std::fprintf(context.err, "%s\n", line.c_str());
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& words, const CommandContext& context) {
  CommandArguments args(words, kOptions);
  if (args.operands().empty()) throw UsageError("give the capture file to render");
  if (args.operands().size() > 1) throw UsageError("give one capture file");
  const std::string& capture = args.operands().front();
  std::string output = args.value("--output").value_or(defaultOutput(capture));
  const std::string outputPath = resolvePath(context.directory, output);
  render::OutputFormat format = formatOf(output, outputPath);
  render::RenderOptions options;
  // The capture stays: its rendering can be made again, so it is not worth a wait for the disk.
  options.durable = false;
  if (auto dpi = args.value("--dpi")) {
    options.dpi = dpiOf(*dpi);
    if (format != render::OutputFormat::Png) throw UsageError("--dpi is for PNG output");
  }

  platform::PosixFileSystem files(context.directory);
  PortsFileReading kept = readPortsFile(files);
  for (const std::string& problem : kept.problems)
    std::fprintf(context.err, "markat render: %s %s (left out)\n", PortsFileName, problem.c_str());
  options.pages = pageOptionsOf(kept.ports);
  if (auto value = args.value("--envelope")) options.pages.envelope = envelopeOptionValue(*value);
  if (auto value = args.value("--paper")) options.pages.paper = paperOptionValue(*value);

  if (sameFile(context.directory, output, capture)) throw CommandFailure(output + " would replace the capture file itself");
  const std::size_t pageLimit = format == render::OutputFormat::Png ? render::MaxPngFiles : render::MaxRenderedPages;
  const std::string bytes = readNamedFile(context.directory, capture);
  // A list, a vCard or a PDF given by mistake would come out as pages of stray characters.
  if (!render::beginsAsPclJob(bytes)) throw CommandFailure(capture + " does not look like a printer capture");
  std::vector<render::Job> jobs =
      withMemoryFor("read " + capture, [&] { return render::readPcl(bytes, options.pages, pageLimit); });

  // Not a structured binding: a lambda below captures the pages, which clang 14 refuses for bindings.
  render::ReadPages read = withMemoryFor("read " + capture, [&] { return render::pagesOfJobs(jobs); });
  std::vector<render::Page>& pages = read.pages;
  const std::vector<render::SkippedEscape>& skipped = read.skipped;
  const bool cut = pages.size() > pageLimit;
  if (cut) pages.resize(pageLimit);
  std::size_t envelopes = 0, labelJobs = 0;
  for (const render::Job& job : jobs) {
    if (job.kind == render::JobKind::Envelope) ++envelopes;
    if (job.kind == render::JobKind::Labels) ++labelJobs;
  }
  reportSkipped(skipped, context);
  if (pages.empty()) throw CommandFailure(capture + " prints no page");
  // A PNG rendering of several pages writes FILE-1.png, FILE-2.png, ...: none may be the capture.
  const int pageCount = format == render::OutputFormat::Png ? static_cast<int>(pages.size()) : 1;
  for (int i = 0; i < pageCount; ++i) {
    const std::string page = render::pngPagePath(output, i, pageCount);
    if (sameFile(context.directory, page, capture)) throw CommandFailure(page + " would replace the capture file itself");
  }
  render::RenderReport report = withMemoryFor(
      "render " + capture, [&] { return render::renderPagesToFile(pages, format, outputPath, options); });
  if (!report.ok) throw CommandFailure(report.reason);
  for (const std::string& kept : report.keptFiles)
    std::fprintf(context.err, "%s\n", render::leftFileNotice(kept, output).c_str());

  std::string written;
  for (std::size_t i = 0; i < report.filesWritten.size(); ++i)
    written += (i ? ", " : "") + (format == render::OutputFormat::Pdf
                                      ? output
                                      : render::pngPagePath(output, static_cast<int>(i),
                                                            static_cast<int>(report.filesWritten.size())));
  const std::string labelText = labelJobs ? ", " + counted(labelJobs, "label job", "label jobs") : "";
  std::fprintf(context.err, "wrote %s: %s (%s, %s%s)\n", written.c_str(), counted(pages.size(), "page", "pages").c_str(),
               counted(envelopes, "envelope", "envelopes").c_str(),
               counted(jobs.size() - envelopes - labelJobs, "listing", "listings").c_str(), labelText.c_str());
  if (cut) {
    std::fprintf(context.err, "%s holds more than %zu pages: rendering stopped there\n", capture.c_str(), pageLimit);
    return 1;
  }
  return 0;
}

}  // namespace markat::app

#pragma once
// Printer ports that render each job instead of passing its PCL on:
//   pdf:FILE      the job's pages as one PDF that replaces FILE (a live preview)
//   png:FILE      the same as PNG: FILE, or FILE-1.png, FILE-2.png, ... for several pages
//   print         the job as a PDF through CUPS to the default queue, with the page's media
//   print:QUEUE   the same to QUEUE
// The job is collected by write() and rendered at finish(); an abandoned job never is.
// A render that fails is a printer not responding, in the words of the system or CUPS,
// with the job kept for the repeat.
#include <memory>
#include <string>

#include "model/render/PageModel.h"
#include "model/render/RenderClient.h"
#include "model/settings/PortDestination.h"
#include "platform/PrinterPort.h"
#include "platform/SpoolerPort.h"

namespace markat::app {

// What a job is called in a print queue: "MARKAT envelope" or "MARKAT listing", by the
// kind of its first job.
std::string printJobTitle(std::string_view job);

// The port a rendering destination (pdf:, png:, print) leads to; nullptr for a destination
// of any other kind.
std::unique_ptr<platform::PrinterPort> openRenderingPort(const Destination& destination,
                                                         const render::PageOptions& pages);
// The same for a destination as given, FILE taken from the data directory when it is
// relative. Throws IoError (Other) for one that cannot be where a port leads.
std::unique_ptr<platform::PrinterPort> openRenderingPort(const std::string& destination, const std::string& directory,
                                                         const render::PageOptions& pages);

// A rendering replaces only the pages MARKAT wrote under its name; the user's files at
// page names are left and told of in notices(), by the name the destination gave.
class RenderedFilePort : public platform::PrinterPort {
 public:
  // file is the destination's FILE, path where it is on disk.
  RenderedFilePort(render::OutputFormat format, std::string file, std::string path, render::PageOptions pages)
      : format_(format), file_(std::move(file)), path_(std::move(path)), pages_(std::move(pages)) {}
  void write(std::string_view bytes) override { job_.append(bytes); }
  void finish() override;
  std::vector<std::string> notices() const override { return notices_; }

 private:
  render::OutputFormat format_;
  std::string file_;
  std::string path_;
  render::PageOptions pages_;
  std::string job_;
  std::vector<std::string> notices_;
};

// The job through CUPS: refused before anything is sent when the queue does not take its
// media (no key mends that), then followed until it is printed; canceled or aborted is a
// printer not responding in CUPS's words, with the job's name.
class CupsPrintPort : public platform::PrinterPort {
 public:
  CupsPrintPort(platform::QueueName queue, render::PageOptions pages, render::PrintWaits waits = {});
  void write(std::string_view bytes) override { job_.append(bytes); }
  void finish() override;
  std::string handedOverAs() const override { return handedOverAs_; }

 private:
  std::string queue_;
  render::PageOptions pages_;
  render::PrintWaits waits_;
  std::string job_;
  std::string handedOverAs_;
};

}  // namespace markat::app

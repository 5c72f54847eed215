#include "program/RenderingPorts.h"

#include "model/render/PclReader.h"
#include "platform/SpoolerPort.h"

namespace markat::app {
namespace {

// The job's pages, or none for a job that prints nothing (there is nothing to hand over).
std::vector<render::Page> pagesOf(const std::string& job, const render::PageOptions& options,
                                  render::JobKind& firstKind) {
  std::vector<render::Job> jobs = render::readPcl(job, options);
  if (!jobs.empty()) firstKind = jobs.front().kind;
  return render::pagesOfJobs(jobs).pages;
}

void throwUnlessDone(const render::RenderReport& report) {
  if (!report.ok) throw platform::IoError(platform::IoCondition::PrinterNotResponding, report.reason);
}

}  // namespace

void RenderedFilePort::finish() {
  render::JobKind kind{};
  std::vector<render::Page> pages = pagesOf(job_, pages_, kind);
  if (!pages.empty()) throwUnlessDone(render::renderPagesToFile(pages, format_, path_, {pages_, 300}));
  job_.clear();
}

CupsPrintPort::CupsPrintPort(std::string queue, render::PageOptions pages)
    : queue_(std::move(queue)), pages_(std::move(pages)) {
  if (!queue_.empty() && !platform::isQueueName(queue_))
    throw platform::IoError(platform::IoCondition::Other, "print:" + queue_ + " is not a print queue name");
}

void CupsPrintPort::finish() {
  render::JobKind kind{};
  std::vector<render::Page> pages = pagesOf(job_, pages_, kind);
  if (!pages.empty()) {
    const char* title = kind == render::JobKind::Envelope ? "MARKAT envelope"
                        : kind == render::JobKind::Labels ? "MARKAT labels"
                                                          : "MARKAT listing";
    throwUnlessDone(render::printPagesThroughCups(pages, queue_, title));
  }
  job_.clear();
}

std::unique_ptr<platform::PrinterPort> openRenderingPort(const std::string& destination, const std::string& directory,
                                                         const render::PageOptions& pages) {
  if (destination == "print") return std::make_unique<CupsPrintPort>("", pages);
  if (destination.starts_with("print:")) return std::make_unique<CupsPrintPort>(destination.substr(6), pages);
  struct FileKind {
    const char* prefix;
    render::OutputFormat format;
  };
  for (FileKind kind : {FileKind{"pdf:", render::OutputFormat::Pdf}, FileKind{"png:", render::OutputFormat::Png}}) {
    if (!destination.starts_with(kind.prefix)) continue;
    std::string file = destination.substr(4);
    if (file.empty()) throw platform::IoError(platform::IoCondition::Other, destination + " names no file");
    std::string path = file.starts_with('/') ? file : (directory.empty() ? "." : directory) + "/" + file;
    return std::make_unique<RenderedFilePort>(kind.format, path, pages);
  }
  return nullptr;
}

}  // namespace markat::app

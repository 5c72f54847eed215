/*
 * Gathers a job's PCL and, at finish(), turns it into pages that become a PDF or PNG file or go
 * through CUPS to a queue. Both ports follow one path: write() appends to job_, finish() reads it
 * into pages, hands them on, throws if the report is bad and clears job_ last. A throw therefore
 * leaves the whole job in place for another finish(). A job without pages is cleared with nothing
 * rendered.
 */
#include "program/RenderingPorts.h"

#include "model/render/PclReader.h"
#include "model/render/StalePages.h"

namespace markat::app {
namespace {

const char* titleOf(render::JobKind kind) {
  return kind == render::JobKind::Envelope ? "MARKAT envelope"
         : kind == render::JobKind::Labels ? "MARKAT labels"
                                           : "MARKAT listing";
}

// The job's pages, or none for a job that prints nothing (there is nothing to hand over).
std::vector<render::Page> pagesOf(const std::string& job, const render::PageOptions& options,
                                  render::JobKind& firstKind) {
  // With no jobs firstKind keeps the caller's value; callers use it only when there are pages,
  // which come from at least one job. A mix of kinds goes by its first job.
  std::vector<render::Job> jobs = render::readPcl(job, options);
  if (!jobs.empty()) firstKind = jobs.front().kind;
  return render::pagesOfJobs(jobs).pages;
}

const char* standingText(render::JobStanding standing) {
  switch (standing) {
    case render::JobStanding::NotYetPrinted:
      return ", not yet printed";
    case render::JobStanding::Held:
      return ", held in the queue";
    case render::JobStanding::QueueStopped:
      return ", its queue stopped";
    default:
      return "";
  }
}

// How the user chooses a size the printer takes, by what the job prints on.
std::string otherMedia(render::JobKind kind) {
  // Labels return early because their medium follows from the template, not from a size option.
  if (kind == render::JobKind::Labels) return "choose a template on one of them (--template, or T on PRINT LABELS)";
  const std::string option = kind == render::JobKind::Envelope ? "--envelope" : "--paper";
  return "choose one with " + option + " SIZE or markat port " + option + " SIZE";
}

// Throwing here leaves finish() before its job_.clear(), which is what keeps the job for a repeat.
void throwUnlessDone(const render::RenderReport& report) {
  if (!report.ok) throw platform::IoError(platform::IoCondition::PrinterNotResponding, report.reason);
}

}  // namespace

void RenderedFilePort::finish() {
  render::JobKind kind{};
  std::vector<render::Page> pages = pagesOf(job_, pages_, kind);
  // Cleared before rendering, so a failed or empty job does not show the notices of the one
  // before.
  notices_.clear();
  if (!pages.empty()) {
    const render::RenderReport report = render::renderPagesToFile(pages, format_, path_, {pages_, 300});
    throwUnlessDone(report);
    // A page name differs from path only after its directory, which file leaves out.
    const std::size_t directoryLength = path_.size() - file_.size();
    // For path_ "/data/out.png" and file_ "out.png" the length is 13 - 7 = 6, so "/data/out-1.png"
    // is told as "out-1.png". This relies on path_ ending in file_.
    for (const std::string& kept : report.keptFiles)
      notices_.push_back(render::leftFileNotice(kept.substr(directoryLength), file_));
  }
  job_.clear();
}

CupsPrintPort::CupsPrintPort(platform::QueueName queue, render::PageOptions pages, render::PrintWaits waits)
    : queue_(queue.text()), pages_(std::move(pages)), waits_(std::move(waits)) {}

void CupsPrintPort::finish() {
  render::JobKind kind{};
  std::vector<render::Page> pages = pagesOf(job_, pages_, kind);
  if (!pages.empty()) {
    // A copy, so waits_ stays as constructed and the check is the one in force at this finish().
    render::PrintWaits waits = waits_;
    waits.check = waitCheck();
    const render::RenderReport report = render::printPagesThroughCups(pages, queue_, titleOf(kind), waits);
    // Tested ahead of the general failure, which would report PrinterNotResponding and leave out
    // the advice on other media.
    if (report.mediaRefused)
      throw platform::IoError(platform::IoCondition::PrinterUnusable, report.reason + ": " + otherMedia(kind));
    throwUnlessDone(report);
    handedOverAs_ = "job " + report.cupsJobName + standingText(report.standing);
  }
  job_.clear();
}

std::string printJobTitle(std::string_view job) {
  std::vector<render::Job> jobs = render::readPcl(job);
  // A job that reads as empty is titled as a listing.
  return titleOf(jobs.empty() ? render::JobKind::Listing : jobs.front().kind);
}

std::unique_ptr<platform::PrinterPort> openRenderingPort(const Destination& destination,
                                                         const render::PageOptions& pages) {
  if (const auto* print = std::get_if<PrintQueue>(&destination))
    return std::make_unique<CupsPrintPort>(print->queue, pages);
  if (const auto* pdf = std::get_if<PdfFile>(&destination))
    return std::make_unique<RenderedFilePort>(render::OutputFormat::Pdf, pdf->file, pdf->path, pages);
  if (const auto* png = std::get_if<PngFile>(&destination))
    return std::make_unique<RenderedFilePort>(render::OutputFormat::Png, png->file, png->path, pages);
  // Reached for the kinds that are not rendered; the caller has to handle the null.
  return nullptr;
}

std::unique_ptr<platform::PrinterPort> openRenderingPort(const std::string& destination, const std::string& directory,
                                                         const render::PageOptions& pages) {
  return openRenderingPort(readableDestination(destination, directory), pages);
}

}  // namespace markat::app

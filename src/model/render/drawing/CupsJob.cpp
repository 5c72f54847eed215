// The PDF to CUPS as an ordinary document through libcups: no shell, no lp program. One
// connection of our own to the scheduler, so that a scheduler that does not answer is
// told in time and a key can give the print up while it is waited for.
#include <cups/cups.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/render/drawing/CupsJob.h"

namespace markat::render::drawing {
namespace {

std::int64_t nowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

template <std::size_t N>
void put(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

// The waits of one print: the user's wait function and the scheduler's time to answer.
class Waiting {
 public:
  explicit Waiting(const markat_print_options_v2& options) : options_(options) { startRequest(); }
  // Before each request: the scheduler has its full time again.
  void startRequest() { deadline_ = nowMs() + options_.scheduler_timeout_ms; }
  // Called by libcups after each silent tenth of a second: 1 goes on waiting.
  static int onSilence(http_t*, void* self) { return static_cast<Waiting*>(self)->goOn() ? 1 : 0; }
  bool goOn() {
    if (givenUp()) return false;
    if (nowMs() < deadline_) return true;
    silent_ = true;
    return false;
  }
  bool givenUp() {
    if (!givenUp_ && options_.wait && options_.wait(options_.wait_context)) givenUp_ = true;
    return givenUp_;
  }
  // Waits ms in short steps; false when the print was given up meanwhile.
  bool pause(int ms) {
    for (const std::int64_t end = nowMs() + ms; nowMs() < end;) {
      if (givenUp()) return false;
      const timespec step{0, 100 * 1000000L};
      ::nanosleep(&step, nullptr);
    }
    return !givenUp();
  }
  bool silent() const { return silent_; }
  bool wasGivenUp() const { return givenUp_; }

 private:
  const markat_print_options_v2& options_;
  std::int64_t deadline_ = 0;
  bool silent_ = false;
  bool givenUp_ = false;
};

struct Connection {
  http_t* http = nullptr;
  ~Connection() {
    if (http) httpClose(http);
  }
};

// CUPS's words for a failed request, or what the waiting says it was.
std::string failure(const Waiting& waiting, const std::string& server, const std::string& what) {
  if (waiting.silent()) return "the print scheduler at " + server + " does not answer";
  return what + cupsLastErrorString();
}

// The media the queue lists, when it lists any.
bool mediaRefused(http_t* http, cups_dest_t* dest, const char* media, markat_print_result_v2& result) {
  cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
  if (!info) return false;
  ipp_attribute_t* supported = cupsFindDestSupported(http, dest, info, CUPS_MEDIA);
  const bool refused = supported && !cupsCheckDestSupported(http, dest, info, CUPS_MEDIA, media);
  if (refused) {
    std::string names;
    for (int i = 0; i < ippGetCount(supported); ++i) {
      const char* name = ippGetString(supported, i, nullptr);
      if (!name || std::strncmp(name, "custom_", 7) == 0) continue;
      names += (names.empty() ? "" : " ") + std::string(name);
    }
    put(result.media_supported, names);
  }
  cupsFreeDestInfo(info);
  return refused;
}

// The queue a print goes to: the one named, if the scheduler has it, or its default one.
bool findQueue(http_t* http, const char* queue, std::string& name) {
  if (!queue || !*queue) {
    const char* found = cupsGetDefault2(http);
    if (found) name = found;
    return found != nullptr;
  }
  const std::string uri = "ipp://localhost/printers/" + std::string(queue);
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* response = cupsDoRequest(http, request, "/");
  const bool found = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
  ippDelete(response);
  if (found) name = queue;
  return found;
}

struct JobStanding {
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  std::string message;  // job-printer-state-message
  bool queueStopped = false;
  bool answered = false;
};

JobStanding standingOf(http_t* http, const std::string& queue, int job) {
  JobStanding standing;
  const std::string printerUri = "ipp://localhost/printers/" + queue;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  if (ipp_t* response = cupsDoRequest(http, request, "/")) {
    standing.answered = true;
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
      standing.state = static_cast<ipp_jstate_t>(ippGetInteger(a, 0));
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
      standing.message = ippGetString(a, 0, nullptr) ? ippGetString(a, 0, nullptr) : "";
    ippDelete(response);
  }
  request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
  if (ipp_t* response = cupsDoRequest(http, request, "/")) {
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
      standing.queueStopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    ippDelete(response);
  }
  return standing;
}

// Follows the job until it is done with, held, its queue stopped, or the time is up.
void follow(http_t* http, Waiting& waiting, const std::string& queue, int job, int followMs,
            markat_print_result_v2& result) {
  const std::int64_t end = nowMs() + followMs;
  for (;;) {
    waiting.startRequest();
    const JobStanding standing = standingOf(http, queue, job);
    if (waiting.wasGivenUp()) return;
    if (standing.answered) {
      switch (standing.state) {
        case IPP_JSTATE_COMPLETED:
          result.ok = 1;
          result.standing = MARKAT_PRINT_COMPLETED;
          return;
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED:
          put(result.reason, "job " + std::string(result.job_name) +
                                 (standing.state == IPP_JSTATE_CANCELED ? " was canceled" : " was aborted") +
                                 (standing.message.empty() ? "" : ": " + standing.message));
          return;
        case IPP_JSTATE_HELD:
          result.ok = 1;
          result.standing = MARKAT_PRINT_HELD;
          return;
        default:
          if (standing.queueStopped) {
            result.ok = 1;
            result.standing = MARKAT_PRINT_QUEUE_STOPPED;
            return;
          }
      }
    }
    if (nowMs() >= end) {
      result.ok = 1;
      result.standing = MARKAT_PRINT_NOT_YET;
      return;
    }
    if (!waiting.pause(250)) return;
  }
}

}  // namespace

std::string mediaOfPage(const markat_render_page_v2& page) {
  const char* media = page.media ? page.media : "";
  if (std::strncmp(media, "custom_", 7) != 0) return media;
  const auto hundredthsOfMm = [](double inches) { return static_cast<int>(std::lround(inches * 2540)); };
  const int across = hundredthsOfMm(page.width_in), down = hundredthsOfMm(page.height_in);
  const pwg_media_t* standard = pwgMediaForSize(std::min(across, down), std::max(across, down));
  return standard && std::strncmp(standard->pwg, "custom_", 7) != 0 ? standard->pwg : media;
}

void submitToCups(const std::string& pdf, const char* queue, const char* title, const char* media,
                  const markat_print_options_v2& options, markat_print_result_v2& result) {
  Waiting waiting(options);
  // Read afresh (CUPS_SERVER, client.conf) for every print rather than the first one's.
  cupsSetServer(nullptr);
  const std::string server = cupsServer();
  Connection connection;
  connection.http =
      httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, options.scheduler_timeout_ms, nullptr);
  if (!connection.http) return put(result.reason, "cannot reach the print scheduler at " + server);
  http_t* http = connection.http;
  httpSetTimeout(http, 0.1, Waiting::onSilence, &waiting);
  const auto givenUp = [&] {
    result.given_up = waiting.wasGivenUp() ? 1 : 0;
    return result.given_up == 1;
  };

  std::string name;
  if (!findQueue(http, queue, name)) {
    if (givenUp()) return;
    if (waiting.silent()) return put(result.reason, failure(waiting, server, ""));
    return put(result.reason, queue && *queue ? std::string("no printer queue ") + queue + ": " + cupsLastErrorString()
                                              : std::string("no default printer: ") + cupsLastErrorString());
  }
  // The queue as libcups's media checks take it; every request goes over this connection.
  const std::string uri = "ipp://localhost/printers/" + name;
  cups_dest_t dest{};
  dest.name = name.data();
  dest.num_options = cupsAddOption("printer-uri-supported", uri.c_str(), 0, &dest.options);
  waiting.startRequest();
  const bool refused = media && *media && mediaRefused(http, &dest, media, result);
  cupsFreeOptions(dest.num_options, dest.options);
  if (givenUp()) return;
  if (refused) {
    result.media_refused = 1;
    return put(result.reason, media);
  }
  cups_option_t* jobOptions = nullptr;
  int optionCount = 0;
  if (media && *media) optionCount = cupsAddOption(CUPS_MEDIA, media, optionCount, &jobOptions);
  waiting.startRequest();
  int job = cupsCreateJob(http, name.c_str(), title && *title ? title : "MARKAT", optionCount, jobOptions);
  cupsFreeOptions(optionCount, jobOptions);
  if (givenUp()) {
    if (job > 0) cupsCancelJob2(http, name.c_str(), job, 0);
    return;
  }
  if (job <= 0) return put(result.reason, failure(waiting, server, ""));
  result.cups_job_id = job;
  put(result.job_name, name + "-" + std::to_string(job));
  const auto cancelled = [&](const std::string& why) {
    // A job half sent must not print: it goes, in the scheduler's words if it fails to.
    put(result.reason, why);
    waiting.startRequest();
    cupsCancelJob2(http, name.c_str(), job, 0);
  };
  waiting.startRequest();
  if (cupsStartDocument(http, name.c_str(), job, "markat.pdf", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE ||
      (waiting.startRequest(), cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE)) {
    if (givenUp()) return cancelled("");
    const std::string why = failure(waiting, server, "");
    cupsFinishDocument(http, name.c_str());
    return cancelled(why);
  }
  waiting.startRequest();
  if (cupsFinishDocument(http, name.c_str()) != IPP_STATUS_OK) {
    if (givenUp()) return cancelled("");
    return put(result.reason, failure(waiting, server, ""));
  }
  follow(http, waiting, name, job, options.follow_ms, result);
  if (givenUp()) cancelled("");
}

}  // namespace markat::render::drawing

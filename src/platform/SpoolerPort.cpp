/*
 * Hands a finished print job to the `lp` command and turns whatever goes wrong into an IoError.
 * finish() first probes the scheduler named by schedulerName(), then builds the argument vector
 * and passes it with the collected job to runLp(). That starts lp with pipes on its standard input
 * and standard error, and feedAndWait() moves bytes through both until lp is done, the deadline
 * passes or the caller's check throws. The result comes back as an LpOutcome, and the job is
 * dropped only when that says lp ran.
 */
#include "platform/SpoolerPort.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/PortWait.h"

// Passed on to lp whole, so a CUPS_SERVER that schedulerName() reads here reaches lp as well.
extern char** environ;

namespace markat::platform {
namespace {

// The two ends of a pipe; -1 marks an end that is not open.
struct Pipe {
  int read = -1;
  int write = -1;
};

// Resets the caller's variable, so closing twice does nothing the second time and feedAndWait can
// use -1 as "this side is done".
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

struct LpOutcome {
  bool ran = false;       // the job went in and lp exited 0
  std::string problem;    // otherwise: what went wrong, for the message
};

// lp that is left (a key cancelled the print) is ended, so no job goes in after all.
void endLp(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  // Reaps the killed child so it does not stay behind as a zombie; a signal arriving meanwhile
  // only restarts the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Whether anything takes connections where the scheduler should be; lp says only that
// the printer does not exist when nothing does.
bool schedulerReachable(const std::string& server) {
  int fd = -1;
  if (server.starts_with('/')) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero: with the 108 bytes Linux gives sun_path, 107
    // characters still fit.
    if (server.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, server.c_str(), server.size() + 1);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reached = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reached;
  }
  std::string host = server, port = "631";
  // Only a single colon separates a port: "host:8631" gives host and 8631, while "::1" stays whole
  // and keeps port 631.
  if (std::size_t colon = server.rfind(':'); colon != std::string::npos && server.find(':') == colon) {
    host = server.substr(0, colon);
    port = server.substr(colon + 1);
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool reached = false;
  for (addrinfo* a = found; a && !reached; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    reached = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return reached;
}

// The first line of what lp complained ("lp: Error - ..."), in the spooler's own words.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  // A complaint that begins with a line break has an empty first line; the whole text is used
  // then.
  if (line.empty()) line = text;
  return line.starts_with("lp: ") ? line.substr(4) : line;
}

// Feeds the job to lp and reads its complaints, without letting either pipe block.
LpOutcome feedAndWait(pid_t pid, int toLp, int fromLp, std::string_view job, int timeoutMs, const WaitCheck& check) {
  LpOutcome outcome;
  std::string complaints;
  // One deadline for the whole exchange; progress does not extend it.
  const std::int64_t deadline = monotonicMs() + timeoutMs;
  bool timedOut = false;
  bool inputBroken = false;
  // Until lp has taken the whole job and closed its standard error.
  while (fromLp >= 0 || toLp >= 0) {
    // Filled from the front with the sides still open; a pointer left null means that side is
    // closed and must not be looked at below.
    pollfd fds[2];
    nfds_t count = 0;
    pollfd* complaintsReady = nullptr;
    pollfd* jobWanted = nullptr;
    if (fromLp >= 0) {
      fds[count] = {fromLp, POLLIN, 0};
      complaintsReady = &fds[count++];
    }
    if (toLp >= 0) {
      fds[count] = {toLp, POLLOUT, 0};
      jobWanted = &fds[count++];
    }
    const std::int64_t left = deadline - monotonicMs();
    // Sleeps at most one tick so that the check runs regularly. Once the time is up poll is
    // skipped, and the 0 falls through to the timeout.
    int ready = left > 0 ? ::poll(fds, count, static_cast<int>(std::min<std::int64_t>(left, WaitTickMs))) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && left > 0) {
      try {
        if (check) check();
      } catch (...) {
        closeFd(toLp);
        closeFd(fromLp);
        endLp(pid);
        throw;
      }
      continue;
    }
    if (ready <= 0) {
      timedOut = true;
      break;
    }
    if (jobWanted && jobWanted->revents) {
      // lp that stops reading early (it exits) leaves the rest of the job unsent.
      if (!(jobWanted->revents & POLLOUT)) {
        inputBroken = true;
      } else {
        ssize_t done = ::write(toLp, job.data(), job.size());
        if (done > 0) job.remove_prefix(static_cast<std::size_t>(done));
        if (done < 0 && errno != EINTR && errno != EAGAIN) inputBroken = true;
      }
      // Closing the pipe is how lp learns that the job has ended. An empty job gets here too,
      // after a write of zero bytes.
      if (job.empty() || inputBroken) closeFd(toLp);
    }
    if (complaintsReady && complaintsReady->revents) {
      char buffer[512];
      ssize_t got = ::read(fromLp, buffer, sizeof buffer);
      if (got > 0)
        complaints.append(buffer, static_cast<std::size_t>(got));
      else if (got == 0 || (errno != EINTR && errno != EAGAIN))
        closeFd(fromLp);
    }
  }
  closeFd(toLp);
  closeFd(fromLp);
  // Killed before the wait below, which would otherwise last as long as lp does.
  if (timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  pid_t waited;
  do waited = ::waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  // The order matters: a killed lp also has no normal exit status, so the timeout is tested first,
  // and lp's own complaint is preferred to the bare fact that it stopped reading.
  if (timedOut)
    outcome.problem = "the print scheduler at " + schedulerName() + " does not answer";
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    outcome.problem = complaints.empty() ? "lp failed" : firstLine(complaints);
  else if (inputBroken)
    outcome.problem = "lp did not take the whole job";
  else
    outcome.ran = true;
  return outcome;
}

// Both pipes are close-on-exec, so lp inherits just the copies that dup2 places on descriptors 0
// and 2.
LpOutcome runLp(const std::vector<std::string>& args, std::string_view job, int timeoutMs, const WaitCheck& check) {
  Pipe input, errors;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {false, std::string("cannot start lp: ") + std::strerror(errno)};
  input = {fds[0], fds[1]};
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    // Kept because the closes may overwrite errno.
    int saved = errno;
    closeFd(input.read);
    closeFd(input.write);
    return {false, std::string("cannot start lp: ") + std::strerror(saved)};
  }
  errors = {fds[0], fds[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read, 0);
  // What lp prints on standard output is discarded.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors.write, 2);
  // lp gets the signal dispositions of a fresh process, whatever this one ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so it has to be reset by name.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // These pointers borrow from args, which must stay unchanged until the spawn returns; the null
  // ends the list.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The error comes back as the return value, not through errno.
  int rc = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // lp's ends must be closed here: while this process held the write end of errors, reading it
  // would never reach end of file.
  closeFd(input.read);
  closeFd(errors.write);
  if (rc != 0) {
    closeFd(input.write);
    closeFd(errors.read);
    return {false, std::string("cannot start lp: ") + std::strerror(rc)};
  }
  ::fcntl(input.write, F_SETFL, O_NONBLOCK);
  ::fcntl(errors.read, F_SETFL, O_NONBLOCK);
  // feedAndWait takes over both descriptors and the child: it closes the one and reaps the other,
  // even when the check throws.
  return feedAndWait(pid, input.write, errors.read, job, timeoutMs, check);
}

}  // namespace

std::string schedulerName() {
  // Where lp looks: CUPS_SERVER, else the local socket when there is one, else this machine.
  if (const char* server = std::getenv("CUPS_SERVER"); server && *server) return server;
  return ::access("/run/cups/cups.sock", F_OK) == 0 ? "/run/cups/cups.sock" : "localhost";
}

bool isQueueName(std::string_view name) {
  if (name.empty() || name.size() > 127 || name[0] == '-') return false;
  for (char c : name) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

// The public way to a non-empty QueueName, so holding one proves that the name passed isQueueName.
std::optional<QueueName> QueueName::of(std::string_view name) {
  if (!isQueueName(name)) return std::nullopt;
  return QueueName(name);
}

SpoolerPort::SpoolerPort(QueueName queue, JobTitle titleOf, int timeoutMs)
    : queue_(queue.text()), titleOf_(std::move(titleOf)), timeoutMs_(timeoutMs) {}

void SpoolerPort::finish() {
  const std::string destination = queue_.empty() ? "lp" : "lp:" + queue_;
  const std::string server = schedulerName();
  if (!schedulerReachable(server))
    throw IoError(IoCondition::PrinterNotResponding, destination, "cannot reach the print scheduler at " + server);
  // With title "Report" and queue "laser" this becomes lp -o raw -t Report -d laser, each piece an
  // argument of its own, so spaces in a title need no quoting.
  std::vector<std::string> args = {"lp", "-o", "raw"};
  if (titleOf_) args.insert(args.end(), {"-t", titleOf_(job_)});
  if (!queue_.empty()) args.insert(args.end(), {"-d", queue_});
  LpOutcome outcome = runLp(args, job_, timeoutMs_, waitCheck());
  if (!outcome.ran) throw IoError(IoCondition::PrinterNotResponding, destination, outcome.problem);
  // Every throw above skips this, so a repeated finish() sends the same bytes again.
  job_.clear();
}

}  // namespace markat::platform

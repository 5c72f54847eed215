#include "platform/SpoolerPort.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

extern char** environ;

namespace markat::platform {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

struct LpOutcome {
  bool ran = false;       // the job went in and lp exited 0
  std::string problem;    // otherwise: what went wrong, for the message
};

std::int64_t nowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The first line of what lp complained ("lp: Error - ..."), in the spooler's own words.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.empty()) line = text;
  return line.starts_with("lp: ") ? line.substr(4) : line;
}

// Feeds the job to lp and reads its complaints, without letting either pipe block.
LpOutcome feedAndWait(pid_t pid, int toLp, int fromLp, std::string_view job, int timeoutMs) {
  LpOutcome outcome;
  std::string complaints;
  const std::int64_t deadline = nowMs() + timeoutMs;
  bool timedOut = false;
  bool inputBroken = false;
  // Until lp has taken the whole job and closed its standard error.
  while (fromLp >= 0 || toLp >= 0) {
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
    const std::int64_t left = deadline - nowMs();
    int ready = left > 0 ? ::poll(fds, count, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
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
  if (timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  pid_t waited;
  do waited = ::waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (timedOut)
    outcome.problem = "lp did not finish in time";
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    outcome.problem = complaints.empty() ? "lp failed" : firstLine(complaints);
  else if (inputBroken)
    outcome.problem = "lp did not take the whole job";
  else
    outcome.ran = true;
  return outcome;
}

LpOutcome runLp(const std::vector<std::string>& args, std::string_view job, int timeoutMs) {
  Pipe input, errors;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {false, std::string("cannot start lp: ") + std::strerror(errno)};
  input = {fds[0], fds[1]};
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    int saved = errno;
    closeFd(input.read);
    closeFd(input.write);
    return {false, std::string("cannot start lp: ") + std::strerror(saved)};
  }
  errors = {fds[0], fds[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors.write, 2);
  // lp gets the signal dispositions of a fresh process, whatever this one ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  closeFd(input.read);
  closeFd(errors.write);
  if (rc != 0) {
    closeFd(input.write);
    closeFd(errors.read);
    return {false, std::string("cannot start lp: ") + std::strerror(rc)};
  }
  ::fcntl(input.write, F_SETFL, O_NONBLOCK);
  ::fcntl(errors.read, F_SETFL, O_NONBLOCK);
  return feedAndWait(pid, input.write, errors.read, job, timeoutMs);
}

}  // namespace

bool isQueueName(std::string_view name) {
  if (name.empty() || name.size() > 127 || name[0] == '-') return false;
  for (char c : name) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

SpoolerPort::SpoolerPort(std::string queue, int timeoutMs) : queue_(std::move(queue)), timeoutMs_(timeoutMs) {
  if (!queue_.empty() && !isQueueName(queue_))
    throw IoError(IoCondition::Other, "lp:" + queue_, "not a print queue name");
}

void SpoolerPort::finish() {
  std::vector<std::string> args = {"lp", "-o", "raw"};
  if (!queue_.empty()) args.insert(args.end(), {"-d", queue_});
  LpOutcome outcome = runLp(args, job_, timeoutMs_);
  if (!outcome.ran)
    throw IoError(IoCondition::PrinterNotResponding, queue_.empty() ? "lp" : "lp:" + queue_, outcome.problem);
  job_.clear();
}

}  // namespace markat::platform

#include "platform/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace markat::platform {
namespace {

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kMaxResetBytes = 256;
constexpr char kEndedMessage[] = "\r\nMARKAT ended by a signal without saving its settings.\r\n";

// A signal handler reaches the program only through process-wide state: this is that
// state, touched by the handlers with async-signal-safe operations alone.
struct HandlerState {
  int wakeRead = -1;
  int wakeWrite = -1;
  volatile std::sig_atomic_t woken = 0;  // a byte may be waiting in the pipe
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t stopRequested = 0;
  volatile std::sig_atomic_t termination = 0;
  volatile std::sig_atomic_t armed = 0;
  termios original{};
  char resetBytes[kMaxResetBytes]{};
  std::size_t resetLength = 0;
  bool installed = false;
  struct sigaction previous[NSIG]{};
  std::terminate_handler previousTerminate = nullptr;
};
HandlerState g;

void wake() {
  g.woken = 1;
  char byte = 0;
  [[maybe_unused]] ssize_t n = ::write(g.wakeWrite, &byte, 1);
}

void restoreTerminalNow() {
  if (!g.armed) return;
  g.armed = 0;
  [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, g.resetBytes, g.resetLength);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g.original);
}

[[noreturn]] void endNow(int signal) {
  restoreTerminalNow();
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kEndedMessage, sizeof kEndedMessage - 1);
  ::_exit(128 + signal);
}

void onResize(int) {
  int savedErrno = errno;
  g.resized = 1;
  wake();
  errno = savedErrno;
}

// A stop from outside (kill -TSTP): the console gives the terminal back before stopping,
// which a handler cannot do safely, so it is done at the program's next look.
void onStop(int) {
  int savedErrno = errno;
  g.stopRequested = 1;
  wake();
  errno = savedErrno;
}

void onTermination(int signal) {
  int savedErrno = errno;
  // A second request means the first was not taken up: the program is stuck.
  if (g.termination != 0) endNow(g.termination);
  g.termination = signal;
  ::alarm(TerminalSignals::GraceSeconds);
  wake();
  errno = savedErrno;
}

void onGraceOver(int) { endNow(g.termination); }

void onTerminate() {
  restoreTerminalNow();
  if (g.previousTerminate) g.previousTerminate();
  std::abort();
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Restarting keeps a resize from failing a file operation with EINTR; poll() still wakes.
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, &g.previous[signal]);
}

void makePipe() {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  for (int fd : fds) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g.wakeRead = fds[0];
  g.wakeWrite = fds[1];
}

}  // namespace

TerminalSignals::TerminalSignals() {
  if (g.installed) throw std::logic_error("the terminal signal handlers are installed already");
  makePipe();
  g.resized = 0;
  g.stopRequested = 0;
  g.termination = 0;
  g.installed = true;
  setHandler(SIGWINCH, onResize);
  for (int signal : kTerminationSignals) setHandler(signal, onTermination);
  setHandler(SIGALRM, onGraceOver);
  // Started without job control, the stop stays ignored: nothing could resume the program.
  struct sigaction stop {};
  ::sigaction(SIGTSTP, nullptr, &stop);
  if (stop.sa_handler != SIG_IGN) setHandler(SIGTSTP, onStop);
  else g.previous[SIGTSTP] = stop;
  g.previousTerminate = std::set_terminate(onTerminate);
}

TerminalSignals::~TerminalSignals() {
  std::set_terminate(g.previousTerminate);
  ::alarm(0);
  ::sigaction(SIGALRM, &g.previous[SIGALRM], nullptr);
  for (int signal : kTerminationSignals) ::sigaction(signal, &g.previous[signal], nullptr);
  ::sigaction(SIGWINCH, &g.previous[SIGWINCH], nullptr);
  ::sigaction(SIGTSTP, &g.previous[SIGTSTP], nullptr);
  g.armed = 0;
  ::close(g.wakeRead);
  ::close(g.wakeWrite);
  g.wakeRead = g.wakeWrite = -1;
  g.installed = false;
}

int TerminalSignals::wakeDescriptor() const { return g.wakeRead; }

void TerminalSignals::drain() {
  // Called at every boundary: without a signal since the last call it costs no system call.
  if (!g.woken) return;
  g.woken = 0;
  char buffer[64];
  while (::read(g.wakeRead, buffer, sizeof buffer) > 0) {
  }
}

bool TerminalSignals::takeResize() {
  if (!g.resized) return false;
  g.resized = 0;
  return true;
}

bool TerminalSignals::takeStop() {
  if (!g.stopRequested) return false;
  g.stopRequested = 0;
  return true;
}

int TerminalSignals::terminationSignal() const { return g.termination; }

void TerminalSignals::armEmergencyRestore(const termios& original, const std::string& resetBytes) {
  g.armed = 0;
  g.original = original;
  g.resetLength = std::min(resetBytes.size(), kMaxResetBytes);
  std::memcpy(g.resetBytes, resetBytes.data(), g.resetLength);
  g.armed = 1;
}

void TerminalSignals::disarmEmergencyRestore() { g.armed = 0; }

}  // namespace markat::platform

#include "platform/TerminalConsole.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/KeyDecoder.h"
#include "platform/TerminalCapabilities.h"
#include "platform/TerminalPainter.h"
#include "platform/TerminalSignals.h"

namespace markat::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::chrono::milliseconds kLookInterval{4};
// Short lines, so that even a narrow window shows them whole.
constexpr const char* kTooSmallMessage = "MARKAT needs an 80x25 terminal.\nPlease make this window larger\n(it is %dx%d now).";

// TERM as a message may show it: one short line of printable characters.
std::string printableTerminalType() {
  const char* type = std::getenv("TERM");
  std::string text;
  for (const char* p = type ? type : ""; *p && text.size() < 40; ++p) text += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
  return text;
}

TerminalCapabilities capabilitiesOrThrow(const std::string& termText) {
  LoadedCapabilities loaded = loadTerminalCapabilities(STDOUT_FILENO);
  switch (loaded.problem) {
    case TerminfoProblem::None:
      break;
    case TerminfoProblem::UnknownType:
      throw std::runtime_error("unknown terminal type (" + termText + "): MARKAT needs a full-screen terminal");
    case TerminfoProblem::NoCursorAddressing:
      // Such as TERM=dumb: no screen could be shown; give up before anything is drawn.
      throw std::runtime_error("this terminal (" + termText + ") cannot place the cursor: MARKAT needs a full-screen terminal");
  }
  return std::move(loaded.capabilities);
}

// Each byte as it is typed, nothing echoed or translated, Ctrl+C, Ctrl+Z and Ctrl+S as
// plain bytes (the key decoder gives them their meaning), and output sent as written.
termios programModes(termios modes) {
  modes.c_iflag &= static_cast<tcflag_t>(~(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR | ISTRIP));
  modes.c_oflag &= static_cast<tcflag_t>(~ONLCR);
  modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ISIG | IEXTEN | ECHO | ECHONL));
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

struct TerminalConsole::Impl {
  Impl();
  ~Impl();

  void takeSignals();
  void fitToTerminal();
  void render(const Screen& screen);
  void flush();
  void takeOver();
  void giveBack();
  void readInput();
  bool inputReady();
  void waitForInput();
  void resolveEscDelay();
  void suspend();
  std::optional<Key> deliverable(bool waiting);

  // First, so that its handlers are in place before anything else.
  TerminalSignals signals;
  termios original{};
  TerminalPainter painter;
  // What is still to be sent: each screen goes to the terminal in one write.
  std::string output;
  bool tookOver = false;

  KeyDecoder decoder;
  Clock::time_point lastByte{};
  Clock::time_point lastLook{};  // when a poll last asked the terminal for input
  bool inputClosed = false;
  bool breakDelivered = false;

  int bellsPlayed = 0;
  int tonesPlayed = 0;
  bool tooSmall = false;
  const Screen* lastScreen = nullptr;  // what the terminal shows, to paint again after a suspend
};

namespace {

// The locale's character type alone: number formats stay those of the C locale.
bool localeIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

TerminalPainter painterForThisTerminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("MARKAT needs a terminal: its standard input and output must be one");
  const bool utf8 = localeIsUtf8();
  return TerminalPainter(capabilitiesOrThrow("TERM=" + printableTerminalType()), utf8);
}

}  // namespace

TerminalConsole::Impl::Impl() : painter(painterForThisTerminal()) {
  ::tcgetattr(STDIN_FILENO, &original);
  takeOver();
}

TerminalConsole::Impl::~Impl() {
  giveBack();
  signals.disarmEmergencyRestore();
}

void TerminalConsole::Impl::takeOver() {
  termios modes = programModes(original);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  // Sent with the first screen, so that it arrives in one write.
  output = painter.takeOverBytes();
  tookOver = true;
  fitToTerminal();
}

void TerminalConsole::Impl::giveBack() {
  if (!tookOver) return;
  output += painter.giveBackBytes();
  flush();
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &original);
  tookOver = false;
}

void TerminalConsole::Impl::flush() {
  std::size_t sent = 0;
  while (sent < output.size()) {
    ssize_t n = ::write(STDOUT_FILENO, output.data() + sent, output.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the terminal has gone: its input ends as well, and the program with it
    }
  }
  output.clear();
}

void TerminalConsole::Impl::takeSignals() {
  signals.drain();
  if (signals.takeResize()) fitToTerminal();
  if (signals.takeStop()) suspend();
}

void TerminalConsole::Impl::fitToTerminal() {
  winsize size{};
  int rows = painter.entryRows() > 0 ? painter.entryRows() : ScreenRows;
  int cols = painter.entryCols() > 0 ? painter.entryCols() : ScreenCols;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    cols = size.ws_col;
  }
  tooSmall = rows < ScreenRows || cols < ScreenCols;
  // Whatever the terminal showed is unknown now: the next render paints every cell.
  painter.forget(rows, cols);
  // What a handler sends to end the program at once leaves the cursor on the bottom row.
  signals.armEmergencyRestore(original, painter.emergencyBytes());
  if (tooSmall && tookOver) {
    char text[160];
    std::snprintf(text, sizeof text, kTooSmallMessage, cols, rows);
    painter.message(text, output);
    flush();
  }
}

void TerminalConsole::Impl::render(const Screen& screen) {
  lastScreen = &screen;
  takeSignals();
  if (!tookOver) return;  // stopped and ended before it was resumed in the foreground
  // A terminal has one sound; every bell and every tone plays it.
  for (; bellsPlayed < screen.bellCount(); ++bellsPlayed) painter.bell(output);
  for (; tonesPlayed < screen.toneCount(); ++tonesPlayed) painter.bell(output);
  if (!tooSmall) painter.paint(screen, output);
  flush();
}

void TerminalConsole::Impl::readInput() {
  char bytes[256];
  ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (n > 0) {
    decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    lastByte = Clock::now();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputClosed = true;  // the terminal has gone
  }
}

bool TerminalConsole::Impl::inputReady() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0 && input.revents != 0;
}

void TerminalConsole::Impl::resolveEscDelay() {
  if (decoder.waitingForMore() && Clock::now() - lastByte >= KeyDecoder::EscDelay) decoder.timeout();
}

void TerminalConsole::Impl::waitForInput() {
  int timeoutMs = -1;
  if (decoder.waitingForMore()) {
    auto left = KeyDecoder::EscDelay - (Clock::now() - lastByte);
    if (left <= Clock::duration::zero()) {
      decoder.timeout();
      return;
    }
    timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals.wakeDescriptor(), POLLIN, 0}};
  int n = ::poll(fds, 2, timeoutMs);
  if (n < 0) {
    if (errno != EINTR) inputClosed = true;
    return;
  }
  if (n == 0) {
    decoder.timeout();
    return;
  }
  if (fds[0].revents & POLLNVAL) inputClosed = true;
  else if (fds[0].revents != 0) readInput();
}

std::optional<Key> TerminalConsole::Impl::deliverable(bool waiting) {
  takeSignals();
  if (signals.terminationSignal() != 0 || inputClosed) {
    // A wait must not block on a terminal that is gone; a poll reports the end once.
    if (breakDelivered && !waiting) return std::nullopt;
    breakDelivered = true;
    decoder.clear();
    return Key::breakKey();
  }
  while (auto key = decoder.next()) {
    if (key->ch == kCtrlZ) {
      suspend();
      // What came while it was stopped (the shell's kill of a stopped job) is seen at once.
      return deliverable(waiting);
    }
    // Keys typed while the screen cannot be shown would act blind; only Break counts.
    if (tooSmall && !key->isBreak) continue;
    return key;
  }
  return std::nullopt;
}

// Ctrl+Z in raw mode reaches the program as a byte, a stop from outside as a signal; either
// stops the program as the terminal's own suspend would: the terminal given back, the whole
// process group stopped (so that the shell sees its job stopped), and on fg the screen
// painted again as it was.
void TerminalConsole::Impl::suspend() {
  struct sigaction stop {}, previous {};
  ::sigaction(SIGTSTP, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;  // started without job control: nothing could resume it
  giveBack();
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, nullptr);
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &previous, nullptr);
  // Continued only to be ended (the shell's kill of a stopped job): the terminal is not
  // taken again, which from the background would only stop the program once more.
  if (signals.terminationSignal() != 0) return;
  // Resumed: the window may have another size now, and what it shows is unknown.
  takeOver();
  if (lastScreen != nullptr) render(*lastScreen);
}

TerminalConsole::TerminalConsole() : impl_(std::make_unique<Impl>()) {}

TerminalConsole::~TerminalConsole() = default;

void TerminalConsole::render(const Screen& screen) { impl_->render(screen); }

Key TerminalConsole::waitKey(const Screen& screen) {
  for (;;) {
    if (auto key = impl_->deliverable(true)) return *key;
    impl_->render(screen);
    impl_->waitForInput();
  }
}

std::optional<Key> TerminalConsole::pollKey() {
  if (auto key = impl_->deliverable(false)) return key;
  // Polls come at every boundary of a long run (a record searched, a row listed): the
  // terminal is looked at only every few milliseconds, which a person cannot tell apart
  // from at once. The clock is read without a system call.
  const Clock::time_point now = Clock::now();
  if (now - impl_->lastLook < kLookInterval && !impl_->decoder.waitingForMore()) return std::nullopt;
  impl_->lastLook = now;
  if (impl_->inputReady()) impl_->readInput();
  impl_->resolveEscDelay();
  return impl_->deliverable(false);
}

int TerminalConsole::terminationSignal() const { return impl_->signals.terminationSignal(); }

}  // namespace markat::platform

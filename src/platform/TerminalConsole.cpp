#include "platform/TerminalConsole.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/TerminalGlyphs.h"
#include "platform/TerminalSignals.h"

// Only the curses functions, not their macro forms (which would take over names such as
// timeout and clear).
#define NCURSES_NOMACROS
#include <curses.h>

namespace markat::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCellCount = ScreenRows * ScreenCols;
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::chrono::milliseconds kLookInterval{4};
// ncurses sizes its output buffer once, from the screen size it finds as it starts:
// (2 + rows) * (6 + columns) bytes, 2,322 for 80x25, less than a full screen of colours
// and box characters. It is started as if the screen were one row of this many columns
// (a buffer of 8 KiB for the fewest cells), and is then fitted to the real size.
constexpr int kBufferStartRows = 1;
constexpr int kBufferStartColumns = 2725;
// Short lines, so that even a narrow window shows them whole.
constexpr const char* kTooSmallMessage = "MARKAT needs an 80x25 terminal.\nPlease make this window larger\n(it is %dx%d now).";

// The PC numbers its colours blue-green-red; curses (ANSI) numbers them red-green-blue.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode {
  Sixteen,        // one pair per PC foreground and background
  EightWithBold,  // the bright foregrounds as bold
  Monochrome,     // coloured backgrounds in reverse video
};

short sixteenColourPair(int fg, int bg) { return static_cast<short>(1 + bg * 16 + fg); }
short eightColourPair(int fg, int bg) { return static_cast<short>(1 + bg * 8 + (fg & 7)); }

ColourMode setUpColours() {
  if (!has_colors() || start_color() == ERR) return ColourMode::Monochrome;
  if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(sixteenColourPair(fg, bg), static_cast<short>(kPcToCurses[fg & 7] + (fg & 8)), kPcToCurses[bg]);
    return ColourMode::Sixteen;
  }
  if (COLORS >= 8 && COLOR_PAIRS > 8 * 8) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg) init_pair(eightColourPair(fg, bg), kPcToCurses[fg], kPcToCurses[bg]);
    return ColourMode::EightWithBold;
  }
  return ColourMode::Monochrome;
}

// newterm with the environment's LINES and COLUMNS set so that ncurses allocates a large
// output buffer (see kBufferStartColumns); the caller's values are put back at once.
SCREEN* newTerminalWithLargeBuffer() {
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const std::optional<std::string> lines = saved("LINES"), columns = saved("COLUMNS");
  ::setenv("LINES", std::to_string(kBufferStartRows).c_str(), 1);
  ::setenv("COLUMNS", std::to_string(kBufferStartColumns).c_str(), 1);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  };
  restore("LINES", lines);
  restore("COLUMNS", columns);
  // Narrowed first, so that fitting it to the real size never holds rows of that width.
  if (screen != nullptr) resizeterm(kBufferStartRows, ScreenCols);
  return screen;
}

std::string terminfoString(const char* capability) {
  const char* value = tigetstr(capability);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// TERM as a message may show it: one short line of printable characters.
std::string printableTerminalType() {
  const char* type = std::getenv("TERM");
  std::string text;
  for (const char* p = type ? type : ""; *p && text.size() < 40; ++p) text += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
  return text;
}

}  // namespace

struct TerminalConsole::Impl {
  Impl();
  ~Impl();

  void takeSignals();
  void fitToTerminal();
  void showSizeMessage();
  void render(const Screen& screen);
  void playSounds(const Screen& screen);
  void paint(const Screen& screen);
  void drawCell(int row, int col, const Cell& cell);
  bool placeCursor(const Screen& screen, bool painted);
  void readInput();
  bool inputReady();
  void waitForInput();
  void resolveEscDelay();
  void suspend();
  std::optional<Key> deliverable(bool waiting);

  // First, so that its handlers are in place before curses looks for handlers of its own.
  TerminalSignals signals;
  SCREEN* terminal = nullptr;
  bool utf8 = false;
  ColourMode colours = ColourMode::Monochrome;

  KeyDecoder decoder;
  Clock::time_point lastByte{};
  Clock::time_point lastLook{};  // when a poll last asked the terminal for input
  bool inputClosed = false;
  bool breakDelivered = false;

  // What the terminal shows, so that a render sends only the cells that changed.
  std::array<Cell, kCellCount> shown{};
  bool shownValid = false;
  std::uint64_t shownRevision = 0;
  int shownCursorRow = 0;
  int shownCursorCol = 0;
  int cursorShown = -1;  // as last set with curs_set; -1 before the first render
  int bellsPlayed = 0;
  int tonesPlayed = 0;
  bool tooSmall = false;
  const Screen* lastScreen = nullptr;  // what the terminal shows, to paint again after a suspend
};

TerminalConsole::Impl::Impl() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("MARKAT needs a terminal: its standard input and output must be one");
  termios original{};
  ::tcgetattr(STDIN_FILENO, &original);
  // The character type alone: number formats stay those of the C locale.
  std::setlocale(LC_CTYPE, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const std::string termText = "TERM=" + printableTerminalType();
  terminal = newTerminalWithLargeBuffer();
  if (terminal == nullptr)
    throw std::runtime_error("unknown terminal type (" + termText + "): MARKAT needs a full-screen terminal");
  set_term(terminal);
  // A terminal that cannot place the cursor (such as TERM=dumb) could show no screen:
  // give up before anything is drawn, with the terminal as it was.
  if (terminfoString("cup").empty()) {
    delscreen(terminal);
    terminal = nullptr;
    // Setting the screen up changed the terminal's modes; the shell gets them back.
    ::tcsetattr(STDIN_FILENO, TCSANOW, &original);
    throw std::runtime_error("this terminal (" + termText + ") cannot place the cursor: MARKAT needs a full-screen terminal");
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the key decoder reads the raw bytes
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  set_escdelay(static_cast<int>(KeyDecoder::EscDelay.count()));
  // No look for typeahead while a refresh is sent: ncurses flushes its buffer before each
  // look, which splits one screen into many writes. The key decoder reads input itself.
  typeahead(-1);
  colours = setUpColours();
  signals.armEmergencyRestore(original, terminfoString("sgr0") + terminfoString("cnorm") + terminfoString("rmcup"));
  // Until its first return from endwin, ncurses flushes its buffer at every cursor move,
  // which sends a screen as one write per row; one endwin and refresh now, before anything
  // is shown, leaves that state.
  fitToTerminal();
  endwin();
  wrefresh(stdscr);
}

TerminalConsole::Impl::~Impl() {
  endwin();
  signals.disarmEmergencyRestore();
  delscreen(terminal);
}

void TerminalConsole::Impl::takeSignals() {
  signals.drain();
  if (signals.takeResize()) fitToTerminal();
}

void TerminalConsole::Impl::fitToTerminal() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  tooSmall = LINES < ScreenRows || COLS < ScreenCols;
  // Whatever the terminal showed is unknown now: the next render paints every cell.
  shownValid = false;
  cursorShown = -1;
  werase(stdscr);
  clearok(curscr, TRUE);
  if (tooSmall) showSizeMessage();
}

void TerminalConsole::Impl::showSizeMessage() {
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  mvwprintw(stdscr, 0, 0, kTooSmallMessage, COLS, LINES);
  curs_set(0);
  wrefresh(stdscr);
}

void TerminalConsole::Impl::render(const Screen& screen) {
  lastScreen = &screen;
  takeSignals();
  playSounds(screen);
  if (tooSmall) return;
  bool painted = false;
  if (!shownValid || screen.revision() != shownRevision) {
    paint(screen);
    painted = true;
  }
  if (placeCursor(screen, painted)) wrefresh(stdscr);
}

void TerminalConsole::Impl::playSounds(const Screen& screen) {
  // A terminal has one sound; every bell and every tone plays it.
  for (; bellsPlayed < screen.bellCount(); ++bellsPlayed) beep();
  for (; tonesPlayed < screen.toneCount(); ++tonesPlayed) beep();
}

void TerminalConsole::Impl::paint(const Screen& screen) {
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) {
      const Cell& cell = screen.cell(row, col);
      Cell& was = shown[static_cast<std::size_t>((row - 1) * ScreenCols + (col - 1))];
      if (shownValid && was == cell) continue;
      drawCell(row, col, cell);
      was = cell;
    }
  }
  shownValid = true;
  shownRevision = screen.revision();
}

void TerminalConsole::Impl::drawCell(int row, int col, const Cell& cell) {
  attr_t attrs = cell.blink ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (colours) {
    case ColourMode::Sixteen:
      pair = sixteenColourPair(cell.foreground, cell.background);
      break;
    case ColourMode::EightWithBold:
      pair = eightColourPair(cell.foreground, cell.background);
      if (cell.foreground & 8) attrs |= A_BOLD;
      break;
    case ColourMode::Monochrome:
      if (cell.background != 0) attrs |= A_REVERSE;
      if (cell.foreground & 8) attrs |= A_BOLD;
      break;
  }
  if (utf8) {
    wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &glyph);
  } else {
    NarrowGlyph glyph = narrowGlyph(cell.ch);
    chtype c = glyph.acs ? NCURSES_ACS(glyph.acs) : static_cast<unsigned char>(glyph.ascii);
    mvwaddch(stdscr, row - 1, col - 1, c | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

bool TerminalConsole::Impl::placeCursor(const Screen& screen, bool painted) {
  int row = screen.cursorRow(), col = screen.cursorCol();
  bool moved = painted || row != shownCursorRow || col != shownCursorCol;
  if (moved) {
    wmove(stdscr, row - 1, col - 1);
    shownCursorRow = row;
    shownCursorCol = col;
  }
  int visible = screen.cursorVisible() ? 1 : 0;
  if (visible != cursorShown) {
    curs_set(visible);
    cursorShown = visible;
    moved = true;
  }
  return moved;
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
      continue;
    }
    // Keys typed while the screen cannot be shown would act blind; only Break counts.
    if (tooSmall && !key->isBreak) continue;
    return key;
  }
  return std::nullopt;
}

// Ctrl+Z in raw mode reaches the program as a byte; it stops the program as the terminal's
// own suspend would: the terminal given back, the whole process group stopped (so that the
// shell sees its job stopped), and on fg the screen painted again as it was.
void TerminalConsole::Impl::suspend() {
  struct sigaction stop {}, previous {};
  ::sigaction(SIGTSTP, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;  // started without job control: nothing could resume it
  endwin();
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, nullptr);
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &previous, nullptr);
  // Resumed: the window may have another size now, and what it shows is unknown.
  fitToTerminal();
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

/*
 * Runs programs inside a private tmux server and reads back what they show. TmuxServer::run spawns
 * one tmux client per request and collects what it prints; start uses it to open a window and
 * returns a TmuxPane, which keeps a pointer to the server and so must not be used after the server
 * is gone. Pane methods become tmux subcommands aimed at the pane's id; plain captures are split
 * into lines and coloured ones parsed into cells. The waits repeat such requests until a condition
 * holds or a deadline passes.
 */
#include "support/Tmux.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace markat::test {
namespace {

// Each poll spawns at least one tmux process, so this pause also limits how often that happens.
constexpr auto kPollInterval = 15ms;

// Terminal colour numbers 0-7 (red-green-blue order) as PC colour numbers (blue-green-red).
constexpr int kTerminalToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string trimmedLine(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The line-drawing set that SO (shift out) selects, as tmux writes it in a capture.
struct AcsGlyph {
  char letter;
  const char* glyph;
};
constexpr AcsGlyph kAcsGlyphs[] = {
    {'j', "┘"}, {'k', "┐"}, {'l', "┌"}, {'m', "└"}, {'n', "┼"}, {'q', "─"}, {'t', "├"}, {'u', "┤"},
    {'v', "┴"}, {'w', "┬"}, {'x', "│"}, {'a', "▒"}, {'0', "█"}, {'`', "◆"}, {'f', "°"}, {'g', "±"},
    {'~', "·"}, {',', "←"}, {'+', "→"}, {'.', "↓"}, {'-', "↑"}, {'y', "≤"}, {'z', "≥"}, {'{', "π"},
    {'}', "£"},
};

// A letter missing from the table comes back unchanged: 'q' gives ─, 'A' stays 'A'.
std::string lineDrawingGlyph(char letter) {
  for (const AcsGlyph& g : kAcsGlyphs)
    if (g.letter == letter) return g.glyph;
  return std::string(1, letter);
}

// The length of the UTF-8 character that starts with this byte.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // The tests run from the highest threshold down: 0xE2 fails the first, passes the second and
  // gives 3. Continuation bytes 0x80 to 0xBF reach the last return, so a stray one still moves the
  // parser forward.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Changes the pen in place, applying the parameters from left to right, so a later one wins:
// "1;31;0" ends with the default pen.
void applySgr(TerminalCell& pen, std::string_view params) {
  std::vector<int> values;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = params.find_first_of(";:", start);
    std::string_view field = params.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // An empty field counts as 0, so a sequence without parameters still yields one value and
    // resets the pen.
    values.push_back(field.empty() ? 0 : std::atoi(std::string(field).c_str()));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    int v = values[i];
    if (v == 0) pen = TerminalCell{};
    else if (v == 1) pen.bold = true;
    else if (v == 5) pen.blink = true;
    else if (v == 7) pen.reverse = true;
    else if (v == 22) pen.bold = false;
    else if (v == 25) pen.blink = false;
    else if (v == 27) pen.reverse = false;
    else if (v >= 30 && v <= 37) pen.fg = v - 30;
    else if (v == 39) pen.fg = -1;
    else if (v >= 40 && v <= 47) pen.bg = v - 40;
    else if (v == 49) pen.bg = -1;
    else if (v >= 90 && v <= 97) pen.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107) pen.bg = v - 100 + 8;
    else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (v == 38 ? pen.fg : pen.bg) = values[i + 2];
      // Steps over the 5 and the colour index. Otherwise "38;5;1" would go on to switch on blink
      // and bold.
      i += 2;
    } else if ((v == 38 || v == 48) && i + 4 < values.size() && values[i + 1] == 2) {
      (v == 38 ? pen.fg : pen.bg) = 256;  // a direct colour: none of the palette
      // Steps over the 2 and the three components. The stored 256 lies outside 0-15, so pcColourOf
      // answers -1 for it.
      i += 4;
    }
  }
}

// A final line break adds no empty entry, while empty lines in between are kept: "a\n\nb\n" gives
// "a", "", "b".
std::vector<std::string> splitLines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}


int parentOf(pid_t pid) {
  // Read plainly: the process may end while it is being read.
  int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Only the fields at the start are used, so a longer entry may be cut off here.
  char buffer[1024];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0) return -1;
  std::string content(buffer, static_cast<std::size_t>(n));
  // The command name in parentheses may hold blanks; the fields after it do not.
  std::size_t close = content.rfind(')');
  if (close == std::string::npos) return -1;
  // For "42 (my prog) S 7 ..." this leaves " S 7 ...", and the second field read is the parent, 7.
  // Searching for the last parenthesis matters because the name may contain one too.
  std::istringstream rest(content.substr(close + 1));
  std::string state;
  int parent = -1;
  rest >> state >> parent;
  return parent;
}

}  // namespace

// Each line is searched on its own, so a text that wraps onto the next row is not found.
bool linesHold(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int pcColourOf(int terminalColour) {
  if (terminalColour < 0 || terminalColour > 15) return -1;
  // The low three bits pick the hue and bit 8 keeps the brightness: 9 maps to 4 + 8 = 12.
  return kTerminalToPc[terminalColour & 7] + (terminalColour & 8);
}

int TerminalCell::pcForeground() const {
  if (fg < 0) return bold ? 15 : 7;
  int pc = pcColourOf(fg);
  // Bold lifts only the dark colours: a bold terminal 1 becomes 4, then 12. One that is already
  // bright, or -1, stays as it is.
  if (pc >= 0 && pc < 8 && bold) pc += 8;
  return pc;
}

int TerminalCell::pcBackground() const {
  if (bg < 0) return 0;
  int pc = pcColourOf(bg);
  // Backgrounds have no bright half here, so terminal 9, which maps to 12, gives -1.
  return pc >= 0 && pc < 8 ? pc : -1;
}

std::string TerminalScreen::text(int row, int fromCol, int toCol) const {
  // A row outside the screen makes at() throw std::out_of_range.
  const auto& cells = rows.at(row - 1);
  // A negative toCol means the end of the row, and one past the end is cut there. fromCol must be
  // at least 1, since the cell index is not checked.
  int last = toCol < 0 ? static_cast<int>(cells.size()) : toCol;
  std::string out;
  for (int col = fromCol; col <= last && col <= static_cast<int>(cells.size()); ++col) out += cells[col - 1].glyph;
  return out;
}

// One pass over the bytes, with the pen and the line-drawing mode kept across line breaks: a
// colour set on one row still holds on the next until a sequence changes it.
TerminalScreen parseCapture(std::string_view capture, int columns) {
  TerminalScreen screen;
  screen.rows.emplace_back();
  TerminalCell pen;
  bool lineDrawing = false;
  for (std::size_t i = 0; i < capture.size();) {
    auto c = static_cast<unsigned char>(capture[i]);
    if (c == 0x0E || c == 0x0F) {
      // 0x0E (SO) switches line drawing on, 0x0F (SI) switches it off.
      lineDrawing = c == 0x0E;
      ++i;
    } else if (c == '\n') {
      screen.rows.emplace_back();
      ++i;
    } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      // Parameters run up to a final byte from 0x40 to 0x7E. Only 'm' has an effect; other
      // sequences are dropped.
      std::size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
      if (end < capture.size() && capture[end] == 'm') applySgr(pen, capture.substr(i + 2, end - i - 2));
      // For a sequence cut off by the end of the capture this goes one past the size, which ends
      // the loop.
      i = end + 1;
    } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == ']') {
      std::size_t end = capture.find_first_of("\x07\x1B", i + 2);  // an OSC ends with BEL or ST
      // BEL is one byte and ST is two, ESC and a backslash. An unterminated OSC swallows the rest.
      i = end == std::string_view::npos ? capture.size() : end + (capture[end] == 0x1B ? 2 : 1);
    } else {
      std::size_t length = std::min(utf8Length(c), capture.size() - i);
      TerminalCell cell = pen;
      // Only single bytes are translated, so a UTF-8 character passes through even in line-drawing
      // mode.
      cell.glyph = lineDrawing && length == 1 ? lineDrawingGlyph(capture[i]) : std::string(capture.substr(i, length));
      screen.rows.back().push_back(cell);
      i += length;
    }
  }
  if (screen.rows.back().empty()) screen.rows.pop_back();  // after the final line break
  // Short rows are filled with default blank cells, so at() can reach every column up to the
  // width. Longer rows are left alone.
  for (auto& row : screen.rows)
    if (static_cast<int>(row.size()) < columns) row.resize(static_cast<std::size_t>(columns));
  return screen;
}

std::string shellQuote(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    // A quote cannot be escaped inside single quotes, so the word is closed, an escaped quote
    // added and the word reopened: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// Looks for an executable tmux in the PATH directories without running it. Empty entries are
// skipped, and an unset PATH gives false.
bool TmuxServer::available() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/tmux").c_str(), X_OK) == 0) return true;
  return false;
}

TmuxServer::TmuxServer(TmuxOptions options) : options_(std::move(options)) {
  // The temporary directory's name is unique, so the socket is this server's alone.
  socket_ = "markat-" + config_.path().substr(config_.path().rfind('/') + 1);
  std::string size = std::to_string(options_.columns) + "x" + std::to_string(options_.rows);
  // Must be written before the first run, which passes this file to tmux. The status line is off
  // because it would take a row from the program.
  config_.write("tmux.conf",
                "set -g remain-on-exit on\n"
                "set -g status off\n"
                "set -g default-size " + size + "\n"
                "set -g default-terminal \"" + options_.terminalType + "\"\n");
}

TmuxServer::~TmuxServer() {
  // windows_ counts successful starts, so a server object that never started one sends nothing.
  // config_ is destroyed after this body, so its files still exist during the kill.
  if (windows_ > 0) run({"kill-server"});
}

TmuxServer::Result TmuxServer::run(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"tmux", "-u", "-L", socket_, "-f", config_.file("tmux.conf")};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change from here until the spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // Without the variable of an enclosing tmux, which would make ours refuse to start.
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TMUX=", 5) != 0) envp.push_back(*e);
  envp.push_back(nullptr);

  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The child's standard output becomes the pipe; its standard error stays that of the test.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t child = -1;
  int spawned = posix_spawnp(&child, "tmux", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  Result result;
  if (spawned != 0) {
    ::close(out[0]);
    // A failed spawn is reported as status -1 with no output, not as an exception.
    return result;
  }
  char buffer[4096];
  // Ends when no write end is open, hence the parent's own copy is closed first. Draining must
  // come before waitpid: a client blocked on a full pipe would never exit.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TmuxPane TmuxServer::start(const std::string& directory, const std::string& command,
                           const std::vector<std::string>& environment) {
  std::vector<std::string> args;
  // The first start creates the session, and with it the server; later ones add windows to that
  // session.
  if (windows_ == 0) {
    args = {"new-session", "-d", "-s", "markat", "-x", std::to_string(options_.columns), "-y",
            std::to_string(options_.rows)};
  } else {
    args = {"new-window", "-d", "-t", "markat:"};
  }
  // -P with this format makes tmux print the new pane's id, which becomes the TmuxPane's target.
  args.insert(args.end(), {"-P", "-F", "#{pane_id}", "-c", directory});
  for (const std::string& variable : environment) args.insert(args.end(), {"-e", variable});
  std::string statusFile = config_.file("status." + std::to_string(windows_));
  // The status must be read right after the command, before anything else replaces $?. The line
  // break echo adds is what tells exitStatus that the number is complete.
  args.push_back(command + "; echo $? > " + shellQuote(statusFile));
  Result result = run(args);
  if (result.status != 0) throw std::runtime_error("tmux could not start: " + command);
  // Counted only after success, so status file names follow the windows: status.0, then status.1.
  ++windows_;
  return TmuxPane(*this, trimmedLine(result.output), statusFile);
}

void TmuxPane::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", id_};
  args.insert(args.end(), keys.begin(), keys.end());
  server_->run(args);
}

// With -l tmux looks up no key names: "Enter" is typed as five letters, where sendKeys would press
// the key.
void TmuxPane::sendText(const std::string& text) { server_->run({"send-keys", "-t", id_, "-l", text}); }

std::vector<std::string> TmuxPane::lines() { return splitLines(server_->run({"capture-pane", "-p", "-N", "-t", id_}).output); }

std::vector<std::string> TmuxPane::output() {
  return splitLines(server_->run({"capture-pane", "-p", "-N", "-S", "-", "-t", id_}).output);
}

TerminalScreen TmuxPane::screen() {
  // The width is asked for on each call, so the padding follows a resize.
  int columns = std::atoi(format("#{pane_width}").c_str());
  return parseCapture(server_->run({"capture-pane", "-p", "-e", "-N", "-t", id_}).output, columns);
}

bool TmuxPane::waitUntil(const std::function<bool(const std::vector<std::string>&)>& condition,
                         std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before the deadline, so the condition is tried at least once even with a zero
    // timeout, and once more after the last sleep.
    if (condition(lines())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxPane::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return waitUntil([&](const auto& lines) { return linesHold(lines, text); }, timeout);
}

// Also true at once if the text has not appeared yet; wait for it with waitForText first when that
// matters.
bool TmuxPane::waitWhileText(const std::string& text, std::chrono::milliseconds timeout) {
  return waitUntil([&](const auto& lines) { return !linesHold(lines, text); }, timeout);
}

bool TmuxPane::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Searches the scrollback too, which waitUntil does not, as it passes only the visible rows.
    if (linesHold(output(), text)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string TmuxPane::format(const std::string& tmuxFormat) {
  return trimmedLine(server_->run({"display-message", "-p", "-t", id_, tmuxFormat}).output);
}

std::optional<int> TmuxPane::exitStatus() {
  // tmux first: once it reports the pane dead, the shell has finished writing the file.
  std::istringstream fields(format("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}"));
  std::string dead, status, signal;
  std::getline(fields, dead, ':');
  std::getline(fields, status, ':');
  std::getline(fields, signal, ':');
  // The file takes precedence over tmux's report. If it is missing, the read below fails and the
  // fields from tmux decide.
  std::ifstream in(statusFile_);
  std::string line;
  // A line without its end is still being written.
  if (std::getline(in, line) && !in.eof()) return std::atoi(line.c_str());
  if (dead != "1") return std::nullopt;
  // A report of "1::9" has an empty status and signal 9, giving 137.
  if (std::atoi(signal.c_str()) > 0) return 128 + std::atoi(signal.c_str());
  if (!status.empty()) return std::atoi(status.c_str());
  // Dead, but with neither status nor signal known yet: no answer, so waitForExit keeps polling.
  return std::nullopt;
}

bool TmuxPane::exited() { return exitStatus().has_value(); }

std::optional<int> TmuxPane::waitForExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto status = exitStatus()) return status;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

pid_t TmuxPane::pid() {
  auto shell = static_cast<pid_t>(std::atoi(format("#{pane_pid}").c_str()));
  std::vector<pid_t> command = childProcesses(shell);
  // The shell from start normally has the command as its one child. After exec there is no child,
  // and the shell's pid is the command's own.
  return command.size() == 1 ? command[0] : shell;
}

std::vector<pid_t> childProcesses(pid_t parent) {
  std::vector<pid_t> out;
  DIR* proc = ::opendir("/proc");
  if (!proc) return out;
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    long candidate = std::strtol(entry->d_name, &end, 10);
    // Skips entries that are not process numbers: for "self" the conversion stops at the 's'.
    if (*end != '\0' || candidate <= 0) continue;
    // A process that has ended meanwhile gives -1 and so matches no real parent.
    if (parentOf(static_cast<pid_t>(candidate)) == parent) out.push_back(static_cast<pid_t>(candidate));
  }
  ::closedir(proc);
  return out;
}

void TmuxPane::resize(int columns, int rows) {
  // The pane id selects the window holding it, and start gives each pane its own window.
  server_->run({"resize-window", "-t", id_, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// Takes a fresh capture, which may already differ from the one a failed wait last saw.
std::string TmuxPane::dump() {
  std::string out;
  for (const std::string& line : lines()) out += line + "\n";
  return out;
}

}  // namespace markat::test

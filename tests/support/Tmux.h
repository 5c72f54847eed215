#pragma once
// End-to-end tests in a real terminal: a private tmux server with one 80x25 window per
// program started, keys sent to it, and its screen read back as text or as cells with
// their colours. Waits poll the screen until it shows what is expected, up to a timeout.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

namespace markat::test {

using namespace std::chrono_literals;

// One character cell as tmux shows it, with the attributes of capture-pane -e.
struct TerminalCell {
  std::string glyph = " ";  // UTF-8
  int fg = -1;              // terminal colour number (0-255), -1 for the default
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  // The PC colour numbers (0-15, 0-7) the cell shows: the terminal numbers red-green-blue
  // where the PC numbers blue-green-red, and a bold dark colour counts as its bright one.
  // The default colours count as 7 on 0; -1 for a colour the PC palette does not have.
  int pcForeground() const;
  int pcBackground() const;
};

struct TerminalScreen {
  std::vector<std::vector<TerminalCell>> rows;

  // Rows and columns count from 1, as on the program's screen.
  const TerminalCell& at(int row, int col) const { return rows.at(row - 1).at(col - 1); }
  // The glyphs of columns from..to of a row, as UTF-8.
  std::string text(int row, int fromCol = 1, int toCol = -1) const;
};

// The screen described by the output of "tmux capture-pane -p -e -N".
TerminalScreen parseCapture(std::string_view capture, int columns);

// The PC colour number of a terminal colour number 0-15, or -1.
int pcColourOf(int terminalColour);

struct TmuxOptions {
  std::string terminalType = "tmux-256color";  // TERM inside the panes
  int columns = 80;
  int rows = 25;
};

class TmuxServer;

// The processes whose parent is the given one.
std::vector<pid_t> childProcesses(pid_t parent);

class TmuxPane {
 public:
  TmuxPane(TmuxServer& server, std::string id, std::string statusFile)
      : server_(&server), id_(std::move(id)), statusFile_(std::move(statusFile)) {}

  // Keys by tmux's names ("Escape", "Enter", "C-c", "PageDown", "F4", "x").
  void sendKeys(const std::vector<std::string>& keys);
  // Text typed as it stands.
  void sendText(const std::string& text);

  std::vector<std::string> lines();  // the visible rows, trailing blanks kept
  // Every row the pane has shown: those scrolled off the top, then the visible ones.
  std::vector<std::string> output();
  TerminalScreen screen();           // the visible rows as cells with colours

  // Polls until the screen satisfies the condition; false at the timeout.
  bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& condition,
                 std::chrono::milliseconds timeout = 10s);
  bool waitForText(const std::string& text, std::chrono::milliseconds timeout = 10s);
  bool waitWhileText(const std::string& text, std::chrono::milliseconds timeout = 10s);
  // Polls until the text has been shown, even if it has scrolled off since.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = 10s);

  bool exited();
  // The exit status once the command has ended (128 + the signal if one ended it);
  // nothing at the timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = 10s);

  // The process of the command started in the pane (the pane's own process when the
  // command was started with exec).
  pid_t pid();

  void resize(int columns, int rows);
  // The screen as text, for failure messages.
  std::string dump();

 private:
  std::string format(const std::string& tmuxFormat);
  std::optional<int> exitStatus();

  TmuxServer* server_;
  std::string id_;
  std::string statusFile_;
};

class TmuxServer {
 public:
  static bool available();

  explicit TmuxServer(TmuxOptions options = {});
  ~TmuxServer();  // kills the server and everything still running in it
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // Runs a shell command in a new window of its own, in the given directory, with the
  // extra environment variables ("NAME=value"). The pane stays after the command ends
  // so that its last screen can be read. The shell that runs the command records its exit
  // status, since tmux does not always reap a pane's process in time to report it; a
  // command started with exec has only tmux's report.
  TmuxPane start(const std::string& directory, const std::string& command,
                 const std::vector<std::string>& environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});

  struct Result {
    int status = -1;
    std::string output;
  };
  // Runs tmux with the arguments on this server.
  Result run(const std::vector<std::string>& arguments);

 private:
  TmuxOptions options_;
  TempDir config_;
  std::string socket_;
  int windows_ = 0;
};

// True when one of the lines holds the text.
bool linesHold(const std::vector<std::string>& lines, const std::string& text);

// A single-quoted word for the shell.
std::string shellQuote(const std::string& word);

}  // namespace markat::test

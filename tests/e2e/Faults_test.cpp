// Faults of the machine under the real program in a terminal: a disk that fills up while
// a record is added, a directory that turns read-only before the exit, a printer pipe
// whose reader goes away in the middle of a job, a network printer that resets or is not
// there, and the program ended by a signal. Each ends with the lists whole and the program
// (or the next step) working.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "model/settings/Settings.h"
#include "model/lists/AddressRecord.h"
#include "support/PrintedBytes.h"
#include "support/PrinterPeers.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

constexpr const char* kStatusText = "T MARGIN= 2.2\"";
constexpr const char* kDiskFull = "Disk full. Make room on the disk, then press any key . . .";
constexpr const char* kNoPermission = "No permission to write. Put the permissions right, then press a key...";
constexpr const char* kPrinterOff = "Printer not responding! Please turn printer on, then press any key ...";
constexpr const char* kShellDone = "SHELL-DONE";

bool mainMenuShown(const std::vector<std::string>& lines) {
  return linesHold(lines, "EXit to DOS") && linesHold(lines, kStatusText);
}

// The list as compaction leaves it: the records whose first line does not start blank.
std::string keptRecords(const std::string& list) {
  std::string kept;
  for (std::size_t at = 0; at + db::RecordSize <= list.size(); at += db::RecordSize)
    if (list[at] != ' ') kept += list.substr(at, db::RecordSize);
  return kept;
}

// Five lines typed into the fields of the add or quick print screen, empty ones skipped
// with Enter.
void typeLines(TmuxPane& pane, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (!line.empty()) pane.sendText(line);
    pane.sendKeys({"Enter"});
  }
}

// Row 24 shows the message from column 5, bright white on black.
void expectRow24Message(TmuxPane& pane, const std::string& message) {
  ASSERT_TRUE(pane.waitForText(message)) << pane.dump();
  const TerminalScreen screen = pane.screen();
  EXPECT_EQ(screen.text(24, 5, 4 + static_cast<int>(message.size())), message) << pane.dump();
  EXPECT_EQ(screen.at(24, 5).pcForeground(), 15);
  EXPECT_EQ(screen.at(24, 5).pcBackground(), 0);
}

// A key pressed while the fault lasts: the operation fails again and the message stays.
void expectMessageStaysAfterAKey(TmuxPane& pane, const std::string& message) {
  pane.sendKeys({"Enter"});
  // Long enough for the key to be read and the operation to fail once more.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(linesHold(pane.lines(), message)) << pane.dump();
  EXPECT_FALSE(pane.exited()) << pane.dump();
}

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  }

  TmuxPane startAtMainMenu(const std::string& command) {
    TmuxPane pane = tmux.start(data.path(), command);
    EXPECT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
    return pane;
  }

  TempDir data;  // the program's data directory
  TmuxServer tmux;
};

// ---------------------------------------------------------------------------------------
// A full disk while a record is added.

// A small memory disk mounted over a directory for one test, always unmounted.
class SmallDisk {
 public:
  SmallDisk(const std::string& dir, const char* size) : dir_(dir) {
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      problem_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string problem_;
};

// Writes the file until the disk refuses another byte.
void fillDisk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const std::string block(4096, 'f');
  int error = 0;
  for (;;) {
    const ssize_t done = ::write(fd, block.data(), block.size());
    if (done < 0) {
      error = errno;
      break;
    }
  }
  ::close(fd);
  ASSERT_EQ(error, ENOSPC) << std::strerror(error);
}

TEST_F(Faults, AFullDiskWhileAddingIsReportedAndTheRecordIsStoredOnceThereIsRoom) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  SmallDisk disk(data.path(), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk: " << disk.problem();
  // 27 records fill one page of the memory disk but for 46 bytes: the 28th needs a new one.
  const std::string list = numberedList(27, {5});
  data.write("ADDRESS.LST", list);
  TmuxPane pane = startAtMainMenu(shellQuote(MARKAT_BINARY));
  fillDisk(data.file("FILLER.BIN"));

  pane.sendKeys({"a"});
  ASSERT_TRUE(pane.waitForText("This database contains 28 records.")) << pane.dump();
  typeLines(pane, {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""});
  ASSERT_TRUE(pane.waitForText("Is all data correct?")) << pane.dump();
  pane.sendKeys({"y"});
  expectRow24Message(pane, kDiskFull);
  EXPECT_FALSE(pane.exited());

  ASSERT_EQ(::unlink(data.file("FILLER.BIN").c_str()), 0);
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitForText("Return to Main Menu")) << pane.dump();
  EXPECT_FALSE(linesHold(pane.lines(), kDiskFull)) << pane.dump();
  const std::string added = recordBytes({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"});
  EXPECT_EQ(visible(data.read("ADDRESS.LST")), visible(list + added));

  pane.sendKeys({"x"});
  ASSERT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  EXPECT_EQ(visible(data.read("ADDRESS.LST")), visible(keptRecords(list) + added));
  EXPECT_FALSE(data.exists("ADD$$$$$.LST"));
  EXPECT_EQ(data.read(app::ConfigFile), app::settingsFileBytes(app::Settings{}));
}

// ---------------------------------------------------------------------------------------
// A directory that turns read-only before the exit.

constexpr const char* kUnprivileged = "setpriv --reuid=nobody --regid=nogroup --clear-groups";

// The directory belongs to the unprivileged user, and its parent lets that user in.
bool handOver(const TempDir& parent, const std::string& dir) {
  return ::chmod(parent.path().c_str(), 0755) == 0 && ::mkdir(dir.c_str(), 0755) == 0 &&
         ::chown(dir.c_str(), 65534, 65534) == 0;
}

// The program run as that user in home, its own directory, which turns read-only once
// the main menu shows.
class ReadOnlyHome : public Faults {
 protected:
  void SetUp() override {
    Faults::SetUp();
    // Root writes to any directory: only an ordinary user meets the missing write permission.
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as another user needs root";
    ASSERT_TRUE(handOver(data, home)) << std::strerror(errno);
    if (std::system((asNobody + "true").c_str()) != 0) GTEST_SKIP() << "setpriv cannot run a command as the user nobody";
  }

  TmuxPane startWithList(const std::string& list) {
    // A copy of the program where that user can reach it, wherever the build lies.
    const std::string program = data.file("markat");
    std::filesystem::copy_file(MARKAT_BINARY, program);
    EXPECT_EQ(::chmod(program.c_str(), 0755), 0);
    data.write("home/ADDRESS.LST", list);
    EXPECT_EQ(::chown(data.file("home/ADDRESS.LST").c_str(), 65534, 65534), 0);
    TmuxPane pane = tmux.start(home, asNobody + shellQuote(program));
    EXPECT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
    EXPECT_EQ(::chmod(home.c_str(), 0555), 0);
    return pane;
  }

  const std::string home = data.file("home");
  const std::string asNobody = std::string(kUnprivileged) + " ";
};

TEST_F(ReadOnlyHome, ADirectoryMadeReadOnlyBeforeTheExitIsReportedUntilItIsWritableAgain) {
  const std::string list = numberedList(4, {2, 3});
  TmuxPane pane = startWithList(list);
  pane.sendKeys({"x"});
  expectRow24Message(pane, kNoPermission);
  expectMessageStaysAfterAKey(pane, kNoPermission);
  EXPECT_EQ(data.read("home/" + std::string(app::ConfigFile)), "") << "the settings were written";

  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  pane.sendKeys({"Enter"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  EXPECT_EQ(data.read("home/" + std::string(app::ConfigFile)), app::settingsFileBytes(app::Settings{}));
  EXPECT_EQ(visible(data.read("home/ADDRESS.LST")), visible(keptRecords(list)));
  EXPECT_FALSE(data.exists("home/ADD$$$$$.LST"));
}

// Esc at the fault leaves: the run ends saying which file was not written, and the list
// stays as it was.
TEST_F(ReadOnlyHome, EscAtTheExitInAReadOnlyDirectoryEndsWithoutWriting) {
  const std::string list = numberedList(4, {2, 3});
  TmuxPane pane = startWithList(list);
  pane.sendKeys({"x"});
  expectRow24Message(pane, kNoPermission);
  pane.sendKeys({"Escape"});
  EXPECT_EQ(pane.waitForExit(), 1) << pane.dump();
  EXPECT_TRUE(pane.waitForOutput("MARKAT.CFG was not written (MARKAT.CFG: Permission denied)")) << pane.dump();
  EXPECT_EQ(data.read("home/" + std::string(app::ConfigFile)), "");
  EXPECT_EQ(data.read("home/ADDRESS.LST"), list);
  EXPECT_FALSE(data.exists("home/MARKAT.CFG.$$$"));
}

// ---------------------------------------------------------------------------------------
// A printer pipe whose reader goes away in the middle of a job.

// A named pipe whose reading end the test opens and closes. The test holds a writing end
// as well, so that what is in the pipe stays there while no reader is attached, as it
// would in a printer's buffer.
class PrinterPipe {
 public:
  explicit PrinterPipe(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    attachReader();
    if (reader_ < 0) throw std::runtime_error("cannot read the pipe");
    holder_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (holder_ < 0) throw std::runtime_error("cannot hold the pipe open");
  }
  ~PrinterPipe() {
    detachReader();
    ::close(holder_);
    ::unlink(path_.c_str());
  }
  PrinterPipe(const PrinterPipe&) = delete;
  PrinterPipe& operator=(const PrinterPipe&) = delete;

  const std::string& path() const { return path_; }
  void attachReader() { reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
  void detachReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }

  // Fills the pipe so that only `room` bytes more fit; returns the bytes written.
  std::string fillLeaving(std::size_t room) {
    const int size = ::fcntl(reader_, F_GETPIPE_SZ);
    if (size <= 0) throw std::runtime_error("cannot tell the size of the pipe");
    const auto capacity = static_cast<std::size_t>(size);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::string filler;
    // Whole pages first: each takes a slot of the pipe, the last one keeps the room.
    while (filler.size() + room < capacity) {
      const std::string piece(std::min(page, capacity - room - filler.size()), 'F');
      if (::write(holder_, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size()))
        throw std::runtime_error("cannot fill the pipe");
      filler += piece;
    }
    return filler;
  }

  // The bytes in the pipe that nobody has read yet.
  std::size_t waiting() const {
    int bytes = 0;
    ::ioctl(reader_, FIONREAD, &bytes);
    return static_cast<std::size_t>(bytes);
  }

  // Up to `most` bytes of what is there now.
  std::string read(std::size_t most = SIZE_MAX) {
    std::string bytes;
    char buffer[4096];
    while (reader_ >= 0 && bytes.size() < most) {
      const ssize_t got = ::read(reader_, buffer, std::min(sizeof buffer, most - bytes.size()));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  std::string path_;
  int reader_ = -1;
  int holder_ = -1;
};

const std::vector<std::string> kFirstEnvelope = {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345-6789", "", ""};
const std::vector<std::string> kSecondEnvelope = {"JOHN DOE", "ACME SUPPLY", "PO BOX 5", "SPRINGFIELD IL 62704", ""};

// Quick print: the lines, the attention line (none by default), any key at the loading box.
void quickPrint(TmuxPane& pane, const std::vector<std::string>& lines, const std::string& attention = "") {
  pane.sendKeys({"q"});
  ASSERT_TRUE(pane.waitForText("QUICK PRINT AN ENVELOPE")) << pane.dump();
  typeLines(pane, lines);
  ASSERT_TRUE(pane.waitForText("If none desired, press ENTER.")) << pane.dump();
  typeLines(pane, {attention});
  ASSERT_TRUE(pane.waitForText("press any key to continue, or Q to abort.")) << pane.dump();
  pane.sendKeys({"Space"});
}

// The two envelopes as the program prints them to a capture file.
std::vector<std::string> envelopesPrintedToAFile(TmuxServer& tmux) {
  TempDir dir;
  TmuxPane pane = tmux.start(dir.path(), shellQuote(MARKAT_BINARY) + " --lpt1 ENVELOPES.PRN");
  EXPECT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  std::vector<std::string> jobs;
  for (const auto& envelope : {kFirstEnvelope, kSecondEnvelope}) {
    quickPrint(pane, envelope);
    EXPECT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
    jobs.push_back(dir.read("ENVELOPES.PRN").substr(jobs.empty() ? 0 : jobs[0].size()));
  }
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  return jobs;
}

// The job arrived whole, except that the write that failed came again from its start:
// a prefix of the job, then a suffix of it that starts at or before where the prefix ends.
bool wholeWithARepeatedWrite(const std::string& received, const std::string& job) {
  for (std::size_t prefix = 0; prefix <= received.size() && prefix <= job.size(); ++prefix) {
    if (received.compare(0, prefix, job, 0, prefix) != 0) return false;
    const std::size_t suffix = received.size() - prefix;
    if (suffix <= job.size() && job.size() - suffix <= prefix && job.ends_with(received.substr(prefix))) return true;
  }
  return false;
}

TEST_F(Faults, APrinterPipeWhoseReaderLeavesMidJobIsReportedAndTheJobEndsWholeOnceItIsBack) {
  const std::vector<std::string> expected = envelopesPrintedToAFile(tmux);
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_TRUE(expected[0].ends_with("\x1b&l1L\f")) << visible(expected[0]);
  // Enough room for the first few writes of the job, not for the job.
  constexpr std::size_t kRoom = 64;
  ASSERT_GT(expected[0].size(), kRoom);

  PrinterPipe pipe(data.file("PRINTER"));
  const std::string filler = pipe.fillLeaving(kRoom);
  TmuxPane pane = startAtMainMenu(shellQuote(MARKAT_BINARY) + " --lpt1 " + shellQuote(pipe.path()));
  quickPrint(pane, kFirstEnvelope);
  // The job has begun: its first bytes are in the pipe, and the rest cannot follow.
  for (int tries = 0; tries < 400 && pipe.waiting() <= filler.size(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_GT(pipe.waiting(), filler.size()) << pane.dump();
  const std::string firstBytes = pipe.read(16);
  pipe.detachReader();

  expectRow24Message(pane, kPrinterOff);
  EXPECT_FALSE(pane.exited());

  pipe.attachReader();
  pane.sendKeys({"Enter"});
  std::string received = firstBytes;
  // The reader takes what arrives while the job goes on.
  ASSERT_TRUE(pane.waitUntil([&](const std::vector<std::string>& lines) {
    received += pipe.read();
    return mainMenuShown(lines);
  })) << pane.dump();
  received += pipe.read();
  ASSERT_TRUE(received.starts_with(filler)) << visible(received.substr(0, 80));
  const std::string job = received.substr(filler.size());
  EXPECT_TRUE(wholeWithARepeatedWrite(job, expected[0])) << "received:\n"
                                                         << visible(job) << "\nexpected:\n"
                                                         << visible(expected[0]);
  EXPECT_FALSE(linesHold(pane.lines(), kPrinterOff)) << pane.dump();

  quickPrint(pane, kSecondEnvelope);
  std::string second;
  ASSERT_TRUE(pane.waitUntil([&](const std::vector<std::string>& lines) {
    second += pipe.read();
    return mainMenuShown(lines);
  })) << pane.dump();
  second += pipe.read();
  EXPECT_EQ(visible(second), visible(expected[1]));

  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

// ---------------------------------------------------------------------------------------
// A network printer that resets the connection part-way through a job, or is not there
// when the job begins: once it is back, the key the fault asks for sends the job whole.

const std::string kTwoRecords = recordBytes({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345-6789"}) +
                                recordBytes({"JOHN DOE", "ACME SUPPLY", "PO BOX 5", "SPRINGFIELD IL 62704"});

void quickPrintForDrWho(TmuxPane& pane) { quickPrint(pane, kSecondEnvelope, "Dr Who"); }

void printTheListing(TmuxPane& pane) {
  pane.sendKeys({"n"});
  ASSERT_TRUE(pane.waitForText("PRINT ALL RECORDS")) << pane.dump();
  pane.sendKeys({"p"});
}

struct RetryCase {
  const char* name;
  void (*print)(TmuxPane& pane);
  std::size_t resetAfter;  // the bytes the printer reads before it resets the connection
  const char* printed;     // a text the job carries
};
void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

// The job the print gives on a capture file, from a list of the two records.
std::string printedToAFile(TmuxServer& tmux, void (*print)(TmuxPane& pane)) {
  TempDir dir;
  dir.write("ADDRESS.LST", kTwoRecords);
  TmuxPane pane = tmux.start(dir.path(), shellQuote(MARKAT_BINARY) + " --lpt1 JOB.PRN");
  EXPECT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  print(pane);
  EXPECT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
  return dir.read("JOB.PRN");
}

std::string socketDestination(int port) { return "socket:127.0.0.1:" + std::to_string(port); }

// Row 23 names the printer and ends with one of the reasons and how to give up, row 24
// asks for the printer.
void expectPrinterFault(TmuxPane& pane, int port, const std::vector<std::string>& reasons) {
  expectRow24Message(pane, kPrinterOff);
  ASSERT_TRUE(pane.waitUntil([&](const std::vector<std::string>& lines) {
    return lines.size() >= 23 && tellsSocketFault(lines[22].substr(std::min<std::size_t>(4, lines[22].size())), port,
                                                  reasons, " - Esc cancels the print");
  })) << pane.dump();
  EXPECT_FALSE(pane.exited());
}

class NetworkPrinterRetry : public Faults, public ::testing::WithParamInterface<RetryCase> {
 protected:
  void SetUp() override {
    Faults::SetUp();
    data.write("ADDRESS.LST", kTwoRecords);
  }
};

TEST_P(NetworkPrinterRetry, AfterAResetTheKeySendsTheJobWholeOnceThePrinterIsOnAgain) {
  const RetryCase& c = GetParam();
  const std::string whole = printedToAFile(tmux, c.print);
  ASSERT_GT(whole.size(), c.resetAfter);
  ASSERT_NE(whole.find(c.printed), std::string::npos) << visible(whole);

  std::optional<TcpPrinter> printer(std::in_place, TcpManner::Resets, c.resetAfter);
  const int port = printer->port();
  TmuxPane pane = startAtMainMenu(shellQuote(MARKAT_BINARY) + " --lpt1 " + socketDestination(port));
  c.print(pane);
  expectPrinterFault(pane, port, kResetReasons);
  const std::vector<std::string> cut = printer->waitForJobs(1);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(visible(cut[0]), visible(whole.substr(0, c.resetAfter)));

  // Switched off: the key meets the fault again, and nothing counts as printed.
  printer.reset();
  pane.sendKeys({"Enter"});
  expectPrinterFault(pane, port, {"Connection refused"});

  printer.emplace(TcpManner::Reads, 0, port);
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  const std::vector<std::string> jobs = printer->waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(visible(jobs[0]), visible(whole));
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

// The attention line typed before the fault is printed without being asked for again.
TEST_P(NetworkPrinterRetry, APrinterThatIsNotThereGetsTheSameJobOnceItIsOn) {
  const RetryCase& c = GetParam();
  const std::string whole = printedToAFile(tmux, c.print);
  const int port = closedTcpPort();
  TmuxPane pane = startAtMainMenu(shellQuote(MARKAT_BINARY) + " --lpt1 " + socketDestination(port));
  c.print(pane);
  expectPrinterFault(pane, port, {"Connection refused"});

  TcpPrinter printer(TcpManner::Reads, 0, port);
  pane.sendKeys({"Enter"});
  ASSERT_TRUE(pane.waitUntil(mainMenuShown)) << pane.dump();
  const std::vector<std::string> jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(visible(jobs[0]), visible(whole));
  pane.sendKeys({"x"});
  EXPECT_EQ(pane.waitForExit(), 0) << pane.dump();
}

INSTANTIATE_TEST_SUITE_P(Prints, NetworkPrinterRetry,
                         ::testing::Values(RetryCase{"QuickPrintForDrWho", quickPrintForDrWho, 500, "Dr Who"},
                                           RetryCase{"Listing", printTheListing, 300, "SPRINGFIELD IL 62704"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The program ended by a signal or Ctrl+C in the middle of adding records.

struct EndingCase {
  const char* name;
  int signal;  // 0: Ctrl+C typed at the terminal
  const char* status;
};

std::ostream& operator<<(std::ostream& out, const EndingCase& ending) { return out << ending.name; }

// Ends the program that the pane's shell runs as the case says.
void endRun(TmuxPane& pane, const EndingCase& ending) {
  if (ending.signal == 0) return pane.sendKeys({"C-c"});
  const std::vector<pid_t> markat = childProcesses(pane.pid());
  ASSERT_EQ(markat.size(), 1u);
  ASSERT_EQ(::kill(markat[0], ending.signal), 0);
}

class FaultsEnding : public Faults, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(FaultsEnding, LeavesTheTerminalAsItWasAndTheListWithEveryStoredRecord) {
  // Record 2 deleted, so that an exit that compacted the list would show.
  const std::string list = numberedList(3, {2});
  data.write("ADDRESS.LST", list);
  TempDir shell;  // what the shell records
  const std::string script = "stty -a > " + shellQuote(shell.file("stty.before")) + "; " + shellQuote(MARKAT_BINARY) +
                             "; echo $? > " + shellQuote(shell.file("status")) + "; stty -a > " +
                             shellQuote(shell.file("stty.after")) + "; echo " + kShellDone;
  TmuxPane pane = startAtMainMenu("sh -c " + shellQuote(script));

  pane.sendKeys({"a"});
  ASSERT_TRUE(pane.waitForText("This database contains 4 records.")) << pane.dump();
  typeLines(pane, {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""});
  ASSERT_TRUE(pane.waitForText("Is all data correct?")) << pane.dump();
  pane.sendKeys({"y"});
  ASSERT_TRUE(pane.waitForText("Enter more names")) << pane.dump();
  pane.sendKeys({"e"});
  ASSERT_TRUE(pane.waitForText("This database contains 5 records.")) << pane.dump();
  // A second record half typed, never confirmed.
  pane.sendText("HALF A NAME");
  ASSERT_TRUE(pane.waitForText("HALF A NAME")) << pane.dump();

  endRun(pane, GetParam());
  ASSERT_TRUE(pane.waitForOutput(kShellDone)) << pane.dump();
  EXPECT_EQ(shell.read("status"), std::string(GetParam().status) + "\n");
  EXPECT_EQ(shell.read("stty.after"), shell.read("stty.before"));
  // The confirmed record was added; nothing else changed.
  EXPECT_EQ(visible(data.read("ADDRESS.LST")), visible(list + recordBytes({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"})));
  EXPECT_FALSE(data.exists("ADD$$$$$.LST"));
  EXPECT_EQ(data.read(app::ConfigFile), "") << "the settings were written";
}

INSTANTIATE_TEST_SUITE_P(Endings, FaultsEnding,
                         ::testing::Values(EndingCase{"Term", SIGTERM, "143"}, EndingCase{"Hangup", SIGHUP, "129"},
                                           EndingCase{"CtrlC", 0, "130"}),
                         [](const auto& info) { return std::string(info.param.name); });

class FullDiskEnding : public Faults, public ::testing::WithParamInterface<EndingCase> {};

// The failed write of the record is cut back before the fault is shown, so a run that
// ends at the prompt, however it ends, leaves the list whole and writable.
TEST_P(FullDiskEnding, AtTheDiskFullPromptLeavesTheListAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  SmallDisk disk(data.path(), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk: " << disk.problem();
  const std::string list = numberedList(27, {5});
  data.write("ADDRESS.LST", list);
  TempDir shell;
  const std::string script = shellQuote(MARKAT_BINARY) + "; echo $? > " + shellQuote(shell.file("status")) +
                             "; echo " + kShellDone;
  TmuxPane pane = startAtMainMenu("sh -c " + shellQuote(script));
  fillDisk(data.file("FILLER.BIN"));

  pane.sendKeys({"a"});
  ASSERT_TRUE(pane.waitForText("This database contains 28 records.")) << pane.dump();
  typeLines(pane, {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""});
  ASSERT_TRUE(pane.waitForText("Is all data correct?")) << pane.dump();
  pane.sendKeys({"y"});
  expectRow24Message(pane, kDiskFull);
  endRun(pane, GetParam());
  ASSERT_TRUE(pane.waitForOutput(kShellDone)) << pane.dump();
  EXPECT_EQ(shell.read("status"), std::string(GetParam().status) + "\n");
  EXPECT_EQ(visible(data.read("ADDRESS.LST")), visible(list));
}

INSTANTIATE_TEST_SUITE_P(Endings, FullDiskEnding,
                         ::testing::Values(EndingCase{"Term", SIGTERM, "143"}, EndingCase{"Hangup", SIGHUP, "129"},
                                           EndingCase{"Kill", SIGKILL, "137"}, EndingCase{"CtrlC", 0, "130"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::test

// The print spooler end to end: a scheduler of the test's own (its own configuration and
// socket, so that it never meets a system scheduler or another test run), a raw queue
// that sends its jobs to a listener of the test's own, and the program printing to it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <thread>
#include <vector>

#include "program/Program.h"
#include "program/SystemPrinterPorts.h"
#include "support/PrintedBytes.h"
#include "support/PrinterPeers.h"
#include "support/Session.h"

extern char** environ;

namespace markat {
namespace {

using namespace std::chrono_literals;

// The full path of a program on PATH or in the system directories, empty if none.
std::string findProgram(const std::string& name) {
  std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
  dirs += ":/usr/sbin:/sbin:/usr/bin";
  std::istringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');) {
    std::string path = dir + "/" + name;
    if (!dir.empty() && ::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// Starts argv with its standard output and error going to outputFd (or /dev/null).
pid_t spawn(const std::vector<std::string>& args, int outputFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct CommandResult {
  int status = -1;
  std::string output;  // standard output and error together
};

CommandResult runCommand(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  pid_t pid = spawn(args, fds[1]);
  ::close(fds[1]);
  CommandResult result;
  char buffer[1024];
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  if (pid > 0) result.status = waitFor(pid);
  return result;
}

// A scheduler with everything it keeps under one directory, reached through its own
// socket; lp, lpstat and lpadmin of this process and its children talk to it.
class PrivateScheduler {
 public:
  explicit PrivateScheduler(const std::string& cupsd) {
    // Backends run as another user and must reach the spooled files.
    ::chmod(dir_.path().c_str(), 0755);
    for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) ::mkdir(dir_.file(sub).c_str(), 0755);
    dir_.write("cupsd.conf", "Listen " + socket() + "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    dir_.write("cups-files.conf", "ServerRoot " + dir_.path() + "\nRequestRoot " + dir_.file("spool") +
                                      "\nCacheDir " + dir_.file("cache") + "\nStateDir " + dir_.file("state") +
                                      "\nTempDir " + dir_.file("tmp") + "\nErrorLog " + dir_.file("log/error_log") +
                                      "\nAccessLog " + dir_.file("log/access_log") + "\nPageLog " +
                                      dir_.file("log/page_log") + "\nSystemGroup root\n");
    const char* previous = std::getenv("CUPS_SERVER");
    previousServer_ = previous ? previous : "";
    hadServer_ = previous != nullptr;
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    pid_ = spawn({cupsd, "-f", "-c", dir_.file("cupsd.conf"), "-s", dir_.file("cups-files.conf")}, -1);
  }

  ~PrivateScheduler() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      waitFor(pid_);
    }
    if (hadServer_)
      ::setenv("CUPS_SERVER", previousServer_.c_str(), 1);
    else
      ::unsetenv("CUPS_SERVER");
  }

  // lpstat exits 0 whether the scheduler runs or not: its text tells.
  bool waitUntilRunning() {
    for (int i = 0; i < 100 && pid_ > 0; ++i) {
      // "scheduler is not running" does not hold the words "is running".
      if (runCommand({"lpstat", "-r"}).output.find("is running") != std::string::npos) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  std::string errorLog() const { return dir_.read("log/error_log"); }

 private:
  std::string socket() const { return dir_.file("cups.sock"); }

  test::TempDir dir_;
  std::string previousServer_;
  bool hadServer_ = false;
  pid_t pid_ = -1;
};

// The keys of a quick-print envelope, up to the key that prints it.
void typeQuickPrint(platform::ScriptedConsole& keys) {
  keys.key('Q').line("MARY MAJOR").line("42 LAKE SHORE DRIVE").line("SPRINGFIELD, IL 62704-1234").line("").line("");
  keys.line("Accounts");  // the attention line
  keys.key(' ');
}

class SpoolerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "the spooler test starts a scheduler and needs root";
    cupsd_ = findProgram("cupsd");
    for (const char* tool : {"lp", "lpstat", "lpadmin"})
      if (findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed (cups-client)";
    if (cupsd_.empty()) GTEST_SKIP() << "cupsd is not installed (cups)";
    previousSigpipe_ = ::signal(SIGPIPE, SIG_IGN);
    scheduler_ = std::make_unique<PrivateScheduler>(cupsd_);
    ASSERT_TRUE(scheduler_->waitUntilRunning()) << "the scheduler did not start:\n" << scheduler_->errorLog();
  }

  void TearDown() override {
    if (!scheduler_) return;
    runCommand({"lpadmin", "-x", "markat_test"});
    scheduler_.reset();
    ::signal(SIGPIPE, previousSigpipe_);
  }

  // A raw queue whose device is the listener.
  void addQueue(int port) {
    CommandResult added = runCommand(
        {"lpadmin", "-p", "markat_test", "-E", "-v", "socket://127.0.0.1:" + std::to_string(port), "-m", "raw"});
    // Later versions may refuse the raw model; a queue without a model is raw as well.
    if (added.status != 0)
      added = runCommand({"lpadmin", "-p", "markat_test", "-E", "-v", "socket://127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(added.status, 0) << added.output;
  }

  // The bytes of the same session printed to the capture file LPT1.PRN.
  static std::string capturedEnvelope() {
    test::Session session;
    app::SystemPrinterPorts ports(session.dir.path(), {"", "", ""});
    typeQuickPrint(session.keys);
    session.keys.key('X');
    app::Program program(session.keys, session.files, ports, "");
    EXPECT_EQ(program.run().exitStatus, 0);
    return session.dir.read("LPT1.PRN");
  }

 private:
  std::string cupsd_;
  std::unique_ptr<PrivateScheduler> scheduler_;
  sighandler_t previousSigpipe_ = SIG_DFL;
};

TEST_F(SpoolerEndToEnd, AQuickPrintEnvelopeReachesTheQueuesDeviceByteForByte) {
  test::TcpPrinter printer;
  addQueue(printer.port());

  test::Session session;
  app::SystemPrinterPorts ports(session.dir.path(), {"lp:markat_test", "", ""});
  typeQuickPrint(session.keys);
  session.keys.key('X');
  app::Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(program.screen().bellCount(), 0) << program.screen().dump();

  std::vector<std::string> delivered = printer.waitForJobs(1, 30000);
  ASSERT_EQ(delivered.size(), 1u) << "the queue delivered nothing";
  const std::string expected = capturedEnvelope();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(test::visible(delivered[0]), test::visible(expected));
  EXPECT_EQ(delivered[0], expected);
}

TEST_F(SpoolerEndToEnd, AQueueThatIsNotThereIsAPrinterNotRespondingUntilItIsAdded) {
  test::TcpPrinter printer;
  test::Session session;
  app::SystemPrinterPorts ports(session.dir.path(), {"lp:markat_test", "", ""});
  typeQuickPrint(session.keys);
  session.keys.check([&](const platform::Screen& s) {
    EXPECT_EQ(s.text(24, 5, 27), "Printer not responding!") << s.dump();
    addQueue(printer.port());
  });
  session.keys.key(' ');
  session.keys.key('X');
  app::Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(program.screen().bellCount(), 1);

  std::vector<std::string> delivered = printer.waitForJobs(1, 30000);
  ASSERT_EQ(delivered.size(), 1u) << "the queue delivered nothing";
  EXPECT_EQ(delivered[0], capturedEnvelope());
}

}  // namespace
}  // namespace markat

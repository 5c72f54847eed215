/*
 * Gives each test a real scheduler that lives in a temporary directory. SetUp writes the
 * configuration, points CUPS_SERVER at the scheduler's socket, starts cupsd and adds a queue whose
 * device address is the port of printer_, where the jobs arrive. TearDown stops the process and
 * clears the variable; GoogleTest calls it after a skip or a failed SetUp too.
 */
#include "support/PrivateCups.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace markat::test {
namespace {

pid_t start(const std::vector<std::string>& args, const std::string& log) {
  pid_t pid = ::fork();
  // The child never returns into the test: it becomes the program or exits with 127. If the fork
  // fails, the caller gets -1.
  if (pid == 0) {
    std::freopen(log.c_str(), "w", stdout);
    std::freopen(log.c_str(), "a", stderr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

}  // namespace

void PrivateCupsTest::SetUp() {
  using namespace std::chrono_literals;
  if (::geteuid() != 0) GTEST_SKIP() << "the CUPS test starts a scheduler and needs root";
  for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/pdfinfo"})
    if (::access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed (cups, poppler-utils)";
  // The scheduler runs its filters under an account other than root, which must be able to enter
  // this directory.
  const TempDir& dir = cupsDir_;
  ::chmod(dir.path().c_str(), 0755);
  for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ipp"}) ::mkdir(dir.file(sub).c_str(), 0777);
  dir.write("cupsd.conf", "Listen " + dir.file("cups.sock") + "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  dir.write("cups-files.conf", "ServerRoot " + dir.path() + "\nRequestRoot " + dir.file("spool") + "\nCacheDir " +
                                   dir.file("cache") + "\nStateDir " + dir.file("state") + "\nTempDir " +
                                   dir.file("tmp") + "\nErrorLog " + dir.file("log/error_log") + "\nAccessLog " +
                                   dir.file("log/access_log") + "\nPageLog " + dir.file("log/page_log") +
                                   "\nSystemGroup root\n");
  ::setenv("CUPS_SERVER", dir.file("cups.sock").c_str(), 1);
  cupsd_ = start({"/usr/sbin/cupsd", "-f", "-c", dir.file("cupsd.conf"), "-s", dir.file("cups-files.conf")},
                 dir.file("log/cupsd.out"));
  bool added = false;
  // The socket appears some time after the start, so adding the queue is retried, up to 100 times
  // with 100 ms before each.
  for (int i = 0; i < 100 && !added; ++i) {
    std::this_thread::sleep_for(100ms);
    // -E has to follow -p: there it enables the queue and lets it accept jobs, while before it
    // would ask for encryption.
    added = std::system(("/usr/sbin/lpadmin -p " + std::string(kQueue) + " -E -v socket://127.0.0.1:" +
                         std::to_string(printer_.port()) + " >/dev/null 2>&1")
                            .c_str()) == 0;
  }
  ASSERT_TRUE(added) << "no queue: " << dir.read("log/error_log");
}

void PrivateCupsTest::TearDown() {
  // With -1, kill would signal every process it may reach. Waiting for the exit also ensures that
  // the scheduler is gone before its directory is.
  if (cupsd_ > 0) {
    ::kill(cupsd_, SIGTERM);
    ::waitpid(cupsd_, nullptr, 0);
  }
  ::unsetenv("CUPS_SERVER");
}

}  // namespace markat::test

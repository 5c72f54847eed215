/*
 * Runs a private CUPS scheduler and a driverless IPP printer as child processes, with their files
 * in temporary directories. Each program is started by fork and exec with its output in a log,
 * then polled until it responds, since starting it does not show that it is ready. The fixture's
 * queue points at the TCP listener it owns, so what the scheduler sends can be read back there.
 * Children are stopped and reaped before the directories they use are destroyed.
 */
#include "support/PrivateCups.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace markat::test {
namespace {

// Starts the program of args[0] with its output to the log and the variables
// ("NAME=value") added to the environment.
pid_t start(const std::vector<std::string>& args, const std::string& log,
            const std::vector<std::string>& variables = {}) {
  // Made before the fork: the child of a process with threads only execs.
  std::vector<char*> argv, envp;
  // The pointers refer to the caller's strings, which must stay unchanged until the exec; execve
  // takes non-const pointers but does not write through them.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    // The log's own descriptor closes on exec, while the copies made by dup2 do not inherit that
    // flag and stay open as the program's output.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // Returned without knowing whether the exec worked; a program that could not be run exits with
  // 127, and callers find out by polling.
  return pid;
}

void stop(pid_t& pid) {
  // kill gives 0 and negative numbers a wider meaning, a process group or all processes, so a
  // child that never started must not reach it. The -1 set below makes a second stop harmless.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

// On the loopback address a port without a listener refuses at once, so this can be called in a
// polling loop.
bool answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// The size an IPP media name gives ("iso_a5_148x210mm", "na_letter_8.5x11in"), as a
// media-size collection in hundredths of a millimetre.
std::string mediaSize(const std::string& name) {
  const std::string dimensions = name.substr(name.rfind('_') + 1);
  // Hundredths of a millimetre per unit: 2540 to the inch, 100 to the millimetre.
  // "na_letter_8.5x11in" gives 21590 by 27940, "iso_a5_148x210mm" gives 14800 by 21000.
  const double unit = dimensions.ends_with("in") ? 2540 : 100;
  const std::size_t by = dimensions.find('x');
  // stod stops at the first character that is not part of the number, so the unit left on the
  // second dimension does no harm.
  const auto hundredths = [&](const std::string& v) { return std::to_string(std::lround(std::stod(v) * unit)); };
  return "{ MEMBER integer x-dimension " + hundredths(dimensions.substr(0, by)) + " MEMBER integer y-dimension " +
         hundredths(dimensions.substr(by + 1)) + " }";
}

// Each size as the media-col of a sheet without margins.
std::string mediaCollections(const std::string& sizes) {
  std::string collections;
  for (std::size_t at = 0; (at = sizes.find('{', at)) != std::string::npos;) {
    // The sizes contain no nested braces, so the next closing brace ends the one just found.
    const std::size_t end = sizes.find('}', at);
    collections += (collections.empty() ? "" : ",") + std::string("{ MEMBER collection media-size ") +
                   sizes.substr(at, end - at + 1) + " }";
    at = end;
  }
  return collections;
}

}  // namespace

bool IppEverywherePrinter::installed() {
  return ::access("/usr/sbin/ippeveprinter", X_OK) == 0 && ::access("/usr/bin/dbus-daemon", X_OK) == 0;
}

IppEverywherePrinter::IppEverywherePrinter(const std::vector<std::string>& media) {
  using namespace std::chrono_literals;
  ::mkdir(dir_.file("spool").c_str(), 0755);
  const std::string bus = "unix:path=" + dir_.file("bus");
  bus_ = start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus},
               dir_.file("bus.log"));
  // Waits up to about two seconds for the bus's socket to appear, because the printer is given its
  // address below.
  for (int i = 0; i < 100 && !dir_.exists("bus"); ++i) std::this_thread::sleep_for(20ms);
  port_ = closedTcpPort();
  std::vector<std::string> args{"/usr/sbin/ippeveprinter", "-n", "localhost", "-p", std::to_string(port_), "-r", "off",
                                "-k", "-d", dir_.file("spool")};
  if (media.empty()) {
    args.insert(args.end(), {"-f", "application/pdf"});
  } else {
    // A file of attributes stands for -f too, which may not go with it.
    std::string names, sizes;
    // Both lists are built in the same order and joined by commas; the first name also becomes the
    // default media.
    for (const std::string& name : media) {
      names += (names.empty() ? "" : ",") + name;
      sizes += (sizes.empty() ? "" : ",") + mediaSize(name);
    }
    dir_.write("media.conf", "ATTR mimeMediaType document-format-supported application/pdf\n"
                             "ATTR keyword media-supported " + names + "\nATTR keyword media-default " + media[0] +
                                 "\nATTR collection media-size-supported " + sizes +
                                 "\nATTR collection media-col-database " + mediaCollections(sizes) + "\n");
    args.insert(args.end(), {"-a", dir_.file("media.conf")});
  }
  args.push_back("markat_eve");
  printer_ = start(args, dir_.file("printer.log"), {"DBUS_SYSTEM_BUS_ADDRESS=" + bus});
  // Tries for about five seconds, until the port takes a connection.
  for (int i = 0; i < 100 && !ready_; ++i) {
    std::this_thread::sleep_for(50ms);
    ready_ = answers(port_);
  }
  // Reported without leaving the constructor, so the object is complete and its destructor still
  // stops both processes.
  if (!ready_) ADD_FAILURE() << "ippeveprinter did not start: " << dir_.read("printer.log");
}

IppEverywherePrinter::~IppEverywherePrinter() {
  // The printer goes before the bus it was pointed at, and both before dir_ is destroyed.
  stop(printer_);
  stop(bus_);
}

std::vector<std::string> IppEverywherePrinter::documents() const {
  std::vector<std::string> files;
  // Searches subdirectories too; the order of the files is unspecified.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.file("spool")))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  return files;
}

void PrivateCupsTest::SetUp() {
  using namespace std::chrono_literals;
  // A skip returns from here, but GoogleTest still calls TearDown, where stop() finds cupsd_ at -1
  // and does nothing.
  if (::geteuid() != 0) GTEST_SKIP() << "the CUPS test starts a scheduler and needs root";
  for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/pdfinfo"})
    if (::access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed (cups, poppler-utils)";
  // The directory is opened to other users because CUPS runs filters and backends under an
  // unprivileged account.
  const TempDir& dir = cupsDir_;
  ::chmod(dir.path().c_str(), 0755);
  for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ipp"}) ::mkdir(dir.file(sub).c_str(), 0777);
  // The only Listen line names a Unix socket in the test's directory, so no TCP port is taken from
  // a scheduler already running.
  dir.write("cupsd.conf", "Listen " + dir.file("cups.sock") + "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  dir.write("cups-files.conf", "ServerRoot " + dir.path() + "\nRequestRoot " + dir.file("spool") + "\nCacheDir " +
                                   dir.file("cache") + "\nStateDir " + dir.file("state") + "\nTempDir " +
                                   dir.file("tmp") + "\nErrorLog " + dir.file("log/error_log") + "\nAccessLog " +
                                   dir.file("log/access_log") + "\nPageLog " + dir.file("log/page_log") +
                                   "\nSystemGroup root\n");
  ::setenv("CUPS_SERVER", dir.file("cups.sock").c_str(), 1);
  // With -f cupsd stays in the foreground, so the pid kept is the scheduler's own and stop()
  // reaches it.
  cupsd_ = start({"/usr/sbin/cupsd", "-f", "-c", dir.file("cupsd.conf"), "-s", dir.file("cups-files.conf")},
                 dir.file("log/cupsd.out"));
  bool added = false;
  // Adding the queue doubles as the readiness check: lpadmin fails until the scheduler answers, so
  // it is tried up to 100 times, 100 ms apart. It finds the scheduler through the CUPS_SERVER set
  // above.
  for (int i = 0; i < 100 && !added; ++i) {
    std::this_thread::sleep_for(100ms);
    added = std::system(("/usr/sbin/lpadmin -p " + std::string(kQueue) + " -E -v socket://127.0.0.1:" +
                         std::to_string(printer_.port()) + " >/dev/null 2>&1")
                            .c_str()) == 0;
  }
  // A fatal failure here keeps the test body from running without a queue.
  ASSERT_TRUE(added) << "no queue: " << dir.read("log/error_log");
}

void PrivateCupsTest::TearDown() {
  // Waits for the scheduler to exit while its directory and the listener still exist, as members
  // are destroyed after TearDown.
  stop(cupsd_);
  ::unsetenv("CUPS_SERVER");
}

}  // namespace markat::test

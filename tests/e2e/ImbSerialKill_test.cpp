// The real program killed with SIGKILL while it prints Intelligent Mail barcodes to a
// printer that has stopped taking bytes: the killed run's whole range stays taken, so
// the next run never prints one of its serials again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/CommandRun.h"
#include "support/ImbBlockBytes.h"
#include "support/PrinterPeers.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

const std::string kImb = "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000100\n";

std::string imbRowsOf(const std::string& serial) { return imbBlockBytes("00270567094" + serial, "12345"); }

pid_t startEnvelopes(const TempDir& dir, const std::string& destination) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::execl(MARKAT_BINARY, "markat", "envelopes", "--to", destination.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

TEST(ImbSerialsKilled, AKilledRunsRangeIsNeverPrintedAgain) {
  TempDir dir;
  std::string list;
  // 250 envelopes of about 900 bytes each: far more than a pipe's 64 kB, so the run blocks.
  for (int i = 1; i <= 250; ++i) list += listBytes({{"NAME " + std::to_string(i), "1 A ST", "ANYTOWN NY 12345"}});
  dir.write("ADDRESS.LST", list);
  dir.write("MARKAT.IMB", kImb);
  FifoPrinter printer(dir.file("printer"));
  printer.attach();
  const pid_t pid = startEnvelopes(dir, printer.path());
  ASSERT_GT(pid, 0);

  // The range is stored before the first byte: wait (bounded) for the first envelope,
  // reading a little at a time, so that the run is held back by the full pipe however fast
  // it writes.
  std::string printed;
  for (int polls = 0; polls < 2000 && printed.find(imbRowsOf("000000100")) == std::string::npos; ++polls) {
    printed += printer.take(4096);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(dir.read("MARKAT.IMB"), "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000350\n");
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  printed += printer.take();
  ASSERT_NE(printed.find(imbRowsOf("000000100")), std::string::npos) << "the first envelope never came";
  EXPECT_EQ(printed.find(imbRowsOf("000000349")), std::string::npos) << "the run was not cut short";

  ASSERT_EQ(runMarkatCommand(dir.path(), {"envelopes", "--record", "1", "--to", "out.prn"}).status, 0);
  EXPECT_NE(dir.read("out.prn").find(imbRowsOf("000000350")), std::string::npos);
}

}  // namespace
}  // namespace markat::test

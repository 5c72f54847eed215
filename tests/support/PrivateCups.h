#pragma once
// A CUPS scheduler of the test's own, reached through CUPS_SERVER, with one queue
// "markat_pdf" that sends what it receives to a TCP listener of the test's; and a
// driverless IPP Everywhere printer (ippeveprinter) for queues that ask a printer what it
// takes. Skips the test without root or without cups and poppler-utils.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/PrinterPeers.h"
#include "support/TempDir.h"

namespace markat::test {

// ippeveprinter on a port of 127.0.0.1 as "localhost", keeping the documents it prints.
// Its DNS-SD registration is off and goes to a private message bus, so it runs where no
// system bus or Avahi does. Out of the box it takes Letter, Legal, A4, #10 and DL; given
// media names (IPP's, "iso_a5_148x210mm"), it takes those alone.
class IppEverywherePrinter {
 public:
  // Whether ippeveprinter and dbus-daemon are installed.
  static bool installed();
  // Fails the test when the printer does not start (ready() false).
  explicit IppEverywherePrinter(const std::vector<std::string>& media = {});
  ~IppEverywherePrinter();
  IppEverywherePrinter(const IppEverywherePrinter&) = delete;
  IppEverywherePrinter& operator=(const IppEverywherePrinter&) = delete;

  bool ready() const { return ready_; }
  std::string uri() const { return "ipp://localhost:" + std::to_string(port_) + "/ipp/print"; }
  // The documents printed so far, as files of its spool directory.
  std::vector<std::string> documents() const;

 private:
  TempDir dir_;
  int port_ = 0;
  pid_t bus_ = -1;
  pid_t printer_ = -1;
  bool ready_ = false;
};

class PrivateCupsTest : public ::testing::Test {
 protected:
  static constexpr const char* kQueue = "markat_pdf";
  void SetUp() override;
  void TearDown() override;

  TempDir cupsDir_;
  TcpPrinter printer_;
  pid_t cupsd_ = -1;
};

}  // namespace markat::test

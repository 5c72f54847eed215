#pragma once
// A CUPS scheduler of the test's own, reached through CUPS_SERVER, with one queue
// "markat_pdf" that sends what it receives to a TCP listener of the test's. ippeveprinter
// needs DNS-SD, which a test machine may not run, so the listener stands in for it.
// Skips the test without root or without cups and poppler-utils.
#include <gtest/gtest.h>
#include <sys/types.h>

#include "support/PrinterPeers.h"
#include "support/TempDir.h"

namespace markat::test {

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

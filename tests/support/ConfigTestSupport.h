#pragma once
// Small helpers for the configuration screen tests.
#include <gtest/gtest.h>

#include <string>

#include "model/settings/Settings.h"
#include "platform/ScriptedConsole.h"
#include "support/ScreenChecks.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {

// Line n (from 1) of the settings file in a directory.
inline std::string settingsLine(const TempDir& dir, int n) {
  std::string bytes = dir.read(app::ConfigFile);
  std::size_t start = 0;
  for (int i = 1; i < n && start != std::string::npos; ++i) {
    start = bytes.find("\r\n", start);
    if (start != std::string::npos) start += 2;
  }
  if (start == std::string::npos) return "<missing>";
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

// From the main menu: quick print of an address of one line, no attention line, printed.
inline void scriptQuickPrint(platform::ScriptedConsole& keys) {
  keys.key('Q').line("JANE DOE").line("").line("").line("").line("").line("").key(' ');
}

// A whole program session that must end with a normal exit.
class ExitingSessionTest : public ::testing::Test {
 protected:
  void run() {
    auto result = session.run();
    ASSERT_EQ(result.exitStatus, 0) << result.message;
  }
  Session session;
};

}  // namespace markat::test

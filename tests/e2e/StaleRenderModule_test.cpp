// A renderer module left from another build, found before this build's: one that has the
// drawing entry but not every measure the program calls is refused with its reason, not
// taken as measuring every width and depth as nothing.
#include <gtest/gtest.h>

#include "support/ShellOutput.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

// Only the drawing entry, as a module of an earlier build has it.
constexpr const char* kEarlierModule = R"(extern "C" void markat_render_to_file_v4() {}
)";

TEST(StaleRenderModule, IsRefusedNamingWhatItLacks) {
  TempDir dir;
  dir.write("earlier.cpp", kEarlierModule);
  const std::string built = shellOutput("c++ -shared -fPIC -o " + shellQuote(dir.file("markat_render.so")) + " " +
                                        shellQuote(dir.file("earlier.cpp")));
  ASSERT_TRUE(dir.exists("markat_render.so")) << built;
  dir.write("job.prn", "\x1b" "EJANE ROE\r\n\f");

  const std::string run = "cd " + shellQuote(dir.path()) + " && MARKAT_MODULE_DIR=" + shellQuote(dir.path()) + " " +
                          shellQuote(MARKAT_BINARY) + " render job.prn --output job.pdf 2>&1; echo status=$?";
  const std::string said = shellOutput(run);
  EXPECT_NE(said.find("lacks markat_render_measure_v2: it is not this program's"), std::string::npos) << said;
  EXPECT_NE(said.find("status=1"), std::string::npos) << said;
  EXPECT_FALSE(dir.exists("job.pdf"));
}

}  // namespace
}  // namespace markat::test

// What --output names is written as what it is: a named pipe as a stream that stays a pipe,
// a link through to its target (which keeps its mode), a device in place and never replaced;
// the same for every command that takes --output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "model/render/PclFixtures.h"
#include "support/CommandRun.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

struct OutputCase {
  const char* name;
  const char* file;  // a name for the output in the directory
  std::vector<std::string> (*words)(const std::string& output);
  // Whether the bytes are what the command writes for the directory's list or capture.
  bool (*isItsOutput)(const TempDir& dir, const std::string& bytes);
};

std::vector<std::string> exportTo(const std::string& output) { return {"export", "--output", output}; }
std::vector<std::string> renderTo(const std::string& output) { return {"render", "--output", output, "env.prn"}; }

bool isTheExport(const TempDir& dir, const std::string& bytes) { return bytes == runMarkatCommand(dir.path(), {"export"}).out; }
bool isAPdf(const TempDir&, const std::string& bytes) {
  return bytes.starts_with("%PDF-") && bytes.find("%%EOF") != std::string::npos;
}

class OutputKinds : public ::testing::TestWithParam<OutputCase> {
 protected:
  void SetUp() override {
    dir.write("ADDRESS.LST", listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
    dir.write("env.prn", pcl::envelope({}));
  }
  CommandResult run(const std::string& output) { return runMarkatCommand(dir.path(), GetParam().words(output)); }
  static struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
  }
  TempDir dir;
};

TEST_P(OutputKinds, ANamedPipeTakesTheOutputAsAStreamAndStaysAPipe) {
  const std::string pipe = dir.file(GetParam().file);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] {
    std::ifstream in(pipe, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    read = bytes.str();
  });
  const CommandResult result = run(GetParam().file);
  reader.join();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(GetParam().isItsOutput(dir, read)) << read.size() << " bytes";
  EXPECT_TRUE(S_ISFIFO(statOf(pipe).st_mode));
  EXPECT_FALSE(dir.exists(std::string(GetParam().file) + ".$$$"));
}

TEST_P(OutputKinds, ALinkIsFollowedToItsTargetWhichIsReplacedKeepingItsMode) {
  TempDir elsewhere;
  const std::string target = elsewhere.file(GetParam().file);
  elsewhere.write(GetParam().file, "the old output");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(::symlink(target.c_str(), dir.file(GetParam().file).c_str()), 0);
  const CommandResult result = run(GetParam().file);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(S_ISLNK(statOf(dir.file(GetParam().file)).st_mode));
  EXPECT_TRUE(GetParam().isItsOutput(dir, elsewhere.read(GetParam().file)));
  EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
}

// As root a replaced /dev/full would be the system's no more.
TEST_P(OutputKinds, ADeviceIsWrittenInPlaceAndNeverReplaced) {
  for (const char* device : {"/dev/null", "/dev/full"}) {
    SCOPED_TRACE(device);
    const struct stat before = statOf(device);
    const CommandResult result = run(device);
    if (std::string(device) == "/dev/full") {
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    } else {
      EXPECT_EQ(result.status, 0) << result.err;
    }
    const struct stat after = statOf(device);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_NE(::access((std::string(device) + ".$$$").c_str(), F_OK), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputKinds,
                         ::testing::Values(OutputCase{"Export", "out.csv", exportTo, isTheExport},
                                           OutputCase{"Render", "out.pdf", renderTo, isAPdf}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::test

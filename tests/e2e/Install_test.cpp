// An install into a prefix of the user's own: `cmake --install --prefix DIR` as a user who
// owns DIR and nothing else, and the installed program rendering with the installed modules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ShellOutput.h"
#include "support/TempDir.h"
#include "support/Tmux.h"

namespace markat::test {
namespace {

namespace fs = std::filesystem;

// A user with no files anywhere but in the test's directory.
constexpr int kUserId = 48213;

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The build's install scripts and what they install, copied to `copy`/build with their
// paths pointing into the copy: the user cannot write the real build directory, where
// an install records what it wrote.
void copyBuild(const fs::path& copy) {
  const fs::path build = fs::path(MARKAT_BINARY).parent_path();
  const fs::path source = MARKAT_SOURCE_DIR;
  const std::string buildCopy = (copy / "build").string(), sourceCopy = (copy / "source").string();
  fs::create_directories(buildCopy);
  for (auto entry = fs::recursive_directory_iterator(build); entry != fs::recursive_directory_iterator(); ++entry) {
    if (entry->is_directory() && entry->path().filename() == "CMakeFiles") {
      entry.disable_recursion_pending();
      continue;
    }
    const std::string name = entry->path().filename().string();
    const fs::path target = buildCopy / fs::relative(entry->path(), build);
    if (name == "cmake_install.cmake") {
      fs::create_directories(target.parent_path());
      std::string script = replacedAll(fileText(entry->path()), build.string(), buildCopy);
      std::ofstream(target, std::ios::binary) << replacedAll(script, source.string(), sourceCopy);
    } else if (entry->path().parent_path() == build && (name == "markat" || name.ends_with(".so"))) {
      fs::copy_file(entry->path(), target);
    }
  }
  fs::create_directories(sourceCopy + "/doc");
  fs::copy_file(source / "doc/markat.1", sourceCopy + "/doc/markat.1");
}

// The command run as the test's user, with the module directory left to the program.
std::string asUser(const std::string& home, const std::string& command) {
  const std::string id = std::to_string(kUserId);
  const std::string user = ::geteuid() == 0 ? "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups " : "";
  return "cd " + shellQuote(home) + " && env -u MARKAT_MODULE_DIR HOME=" + shellQuote(home) + " " + user + command;
}

TEST(Install, IntoAPrefixOfTheUsersOwnAndTheProgramFindsItsModulesThere) {
  if (::geteuid() == 0 && shellOutput("command -v setpriv").empty()) GTEST_SKIP() << "setpriv is not installed";
  TempDir dir;
  const fs::path top = dir.path();
  copyBuild(top);
  fs::create_directories(top / "work");
  std::ofstream(top / "work/LPT1.PRN", std::ios::binary) << "\x1b" "E" "\x1b&l1O" "HELLO" "\f";
  if (::geteuid() == 0) {
    const std::string owner = std::to_string(kUserId) + ":" + std::to_string(kUserId);
    ASSERT_EQ(shellOutput("chown -R " + owner + " " + shellQuote(top.string())), "");
  }

  const std::string prefix = (top / "prefix").string();
  const std::string installed = shellOutput(asUser(top.string(), shellQuote(MARKAT_CMAKE) + " --install build --prefix " +
                                                                     shellQuote(prefix) + " && echo INSTALLED"));
  ASSERT_NE(installed.find("INSTALLED"), std::string::npos) << installed;
  for (const char* module : {"markat_render.so", "markat_print.so", "markat_translit.so"})
    EXPECT_TRUE(fs::exists(top / "prefix/lib/markat" / module)) << module << "\n" << installed;
  EXPECT_TRUE(fs::exists(top / "prefix/bin/markat"));
  EXPECT_TRUE(fs::exists(top / "prefix/share/man/man1/markat.1"));

  // Without the modules of the build beside it, the program must find the installed ones.
  fs::remove_all(top / "build");
  const std::string rendered = shellOutput(
      asUser((top / "work").string(), shellQuote(prefix + "/bin/markat") + " render --output out.pdf LPT1.PRN && echo RENDERED"));
  ASSERT_NE(rendered.find("RENDERED"), std::string::npos) << rendered;
  EXPECT_TRUE(fileText(top / "work/out.pdf").starts_with("%PDF")) << rendered;
}

}  // namespace
}  // namespace markat::test

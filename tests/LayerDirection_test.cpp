// The layers run one way: platform <- model <- frame <- screens <- program. A file may
// include its own layer and the ones below it, never one above.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace markat {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kLayerRank = {
    {"platform", 0}, {"model", 1}, {"frame", 2}, {"screens", 3}, {"program", 4},
};

std::string firstComponent(const std::string& path) { return path.substr(0, path.find('/')); }

// "src/model/print/X.h includes frame/RunState.h" for every include that runs upwards.
std::vector<std::string> upwardIncludes(const fs::path& sourceRoot) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), sourceRoot).generic_string();
    auto own = kLayerRank.find(firstComponent(relative));
    if (own == kLayerRank.end()) continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, include)) continue;
      const std::string included = match[1];
      auto target = kLayerRank.find(firstComponent(included));
      if (target != kLayerRank.end() && target->second > own->second)
        found.push_back("src/" + relative + " includes " + included);
    }
  }
  return found;
}

TEST(LayerDirection, NoSourceFileIncludesALayerAboveItsOwn) {
  const fs::path sourceRoot = fs::path(MARKAT_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(sourceRoot / "model")) << sourceRoot;
  for (const std::string& offence : upwardIncludes(sourceRoot)) ADD_FAILURE() << offence;
}

// The check itself: an upward include in a tree of its own is found and named.
TEST(LayerDirection, AnUpwardIncludeIsNamedWithItsFile) {
  const fs::path root = fs::temp_directory_path() / ("markat-layers-" + std::to_string(::getpid()));
  fs::create_directories(root / "model/print");
  fs::create_directories(root / "frame");
  std::ofstream(root / "model/print/Engine.h") << "#include <string>\n#include \"model/print/Font.h\"\n"
                                                  "  #  include \"frame/RunState.h\"\n";
  std::ofstream(root / "frame/RunState.h") << "#include \"model/print/Engine.h\"\n#include \"platform/Screen.h\"\n";
  const std::vector<std::string> found = upwardIncludes(root);
  fs::remove_all(root);
  EXPECT_EQ(found, std::vector<std::string>{"src/model/print/Engine.h includes frame/RunState.h"});
}

}  // namespace
}  // namespace markat

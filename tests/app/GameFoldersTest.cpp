// The game's folders include one another one way only, down the table of docs/architecture.md:
// a folder includes only those listed before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fc {
namespace {

// Bottom first, as docs/architecture.md lists them.
const std::vector<std::string> kGameFolders = {"services", "inventory", "flow",      "meters", "player",
                                               "economy",  "missions",  "character", "hud"};

TEST(GameFolders, EachIncludesOnlyTheFoldersBelowIt) {
  const std::regex include(R"(#include "game/(\w+)/\w+\.h".*)");
  const std::filesystem::path game = std::filesystem::path(FARECITY_SOURCE_DIR) / "game";
  int includes = 0;
  for (const auto& folder : std::filesystem::directory_iterator(game)) {
    if (!folder.is_directory()) continue;
    const std::string name = folder.path().filename();
    const auto rank = std::find(kGameFolders.begin(), kGameFolders.end(), name);
    ASSERT_NE(rank, kGameFolders.end()) << "game/" << name << " is not in the table";
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(file.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_match(line, m, include) || m[1] == name) continue;
        includes++;
        const auto other = std::find(kGameFolders.begin(), kGameFolders.end(), m[1].str());
        EXPECT_LT(other, rank) << file.path().string() << " includes game/" << m[1] << ", which is not below it";
      }
    }
  }
  EXPECT_GT(includes, 50);  // the search read the sources
}

}  // namespace
}  // namespace fc

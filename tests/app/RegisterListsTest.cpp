// The register lists name every component of the engine and the game: one left out would load
// in no scene file, with "unknown component" only when a scene names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/core/Component.h"

namespace fc {
namespace {

TEST(RegisterLists, EveryComponentOfTheEngineAndTheGameIsRegistered) {
  const std::regex declared(R"(\s*FC_COMPONENT\((\w+),.*)");  // not in comments or the macro
  int found = 0;
  for (const char* folder : {"engine", "game"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(FARECITY_SOURCE_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_match(line, m, declared)) continue;
        found++;
        EXPECT_NE(ClassRegistry::find(m[1]), nullptr) << m[1] << " (" << entry.path().string() << ")";
      }
    }
  }
  EXPECT_GT(found, 100);  // the search read the sources
}

}  // namespace
}  // namespace fc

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
  // FC_COMPONENT(Name, Base) or FC_COMPONENT_NAMED(CppName, Base, "Name"), not in comments or the macros.
  const std::regex declared(R"re(\s*FC_COMPONENT(?:_NAMED\(\w+, \w+, "(\w+)"|\((\w+), \w+)\).*)re");
  int found = 0;
  for (const char* folder : {"engine", "game"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(FARECITY_SOURCE_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_match(line, m, declared)) continue;
        found++;
        const std::string name = m[1].matched ? m[1] : m[2];
        EXPECT_NE(ClassRegistry::find(name), nullptr) << name << " (" << entry.path().string() << ")";
      }
    }
  }
  EXPECT_GT(found, 100);  // the search read the sources
}

}  // namespace
}  // namespace fc

// engine/scene is what a drawing backend reads, so it must build without one: no OpenGL, SDL or
// engine/render header may be reachable from it, through any chain of our own includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fc {
namespace {

namespace fs = std::filesystem;

// Every header a file includes, as written between the quotes or angle brackets.
std::vector<std::string> IncludesOf(const fs::path& file) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  return out;
}

bool IsBackendHeader(const std::string& name) {
  return name.rfind("GL/", 0) == 0 || name.rfind("GLES", 0) == 0 || name.rfind("KHR/", 0) == 0 ||
         name.rfind("SDL", 0) == 0 || name.rfind("engine/render/", 0) == 0;
}

// The backend headers reachable from `file`, each with the chain of includes that reaches it.
void Walk(const fs::path& root, const std::string& file, std::vector<std::string>& chain, std::set<std::string>& seen,
          std::vector<std::string>& found) {
  if (!seen.insert(file).second) return;
  chain.push_back(file);
  for (const std::string& name : IncludesOf(root / file)) {
    if (IsBackendHeader(name)) {
      std::string path;
      for (const std::string& step : chain) path += step + " -> ";
      found.push_back(path + name);
    } else if (name.rfind("engine/", 0) == 0 && fs::exists(root / name)) {
      Walk(root, name, chain, seen, found);  // our own header: follow it
    }
  }
  chain.pop_back();
}

TEST(SceneFolder, ReachesNoOpenGlSdlOrRenderHeader) {
  const fs::path root = FARECITY_SOURCE_DIR;
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(root / "engine/scene")) {
    std::vector<std::string> chain;
    std::set<std::string> seen;
    Walk(root, "engine/scene/" + entry.path().filename().string(), chain, seen, found);
    files++;
  }
  EXPECT_GT(files, 0);
  for (const std::string& f : found) ADD_FAILURE() << f;
}

// The walk itself: a header that reaches GL through another of ours is caught.
TEST(SceneFolder, TheWalkFollowsOurIncludesToABackendHeader) {
  const fs::path root = fs::temp_directory_path() / "fc-scene-folder-test";
  fs::create_directories(root / "engine/scene");
  fs::create_directories(root / "engine/core");
  std::ofstream(root / "engine/scene/A.h") << "#include <vector>\n#include \"engine/core/B.h\"\n";
  std::ofstream(root / "engine/core/B.h") << "#pragma once\n#include <GL/glcorearb.h>\n";
  std::vector<std::string> chain, found;
  std::set<std::string> seen;
  Walk(root, "engine/scene/A.h", chain, seen, found);
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "engine/scene/A.h -> engine/core/B.h -> GL/glcorearb.h");
}

}  // namespace
}  // namespace fc

// Every scene of the game, opened in the real window by the built binary: each shows a picture
// (not one flat colour), and the Playground's player walks under a scripted joystick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "tests/flow/FarecityRun.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fc {
namespace {

using gametest::RunFarecity;
using gametest::TempFolder;

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr; }

// How many distinct colours the picture has (counted on a coarse grid).
int Colours(const std::string& png) {
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!pixels) return 0;
  std::set<int> seen;
  for (int y = 0; y < h; y += 8)
    for (int x = 0; x < w; x += 8) {
      const unsigned char* p = pixels + 3 * (y * w + x);
      seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  stbi_image_free(pixels);
  return static_cast<int>(seen.size());
}

TEST(ScenesOnScreen, EverySceneShowsAPicture) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
  TempFolder dir("scenes-on-screen");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(FARECITY_SOURCE_DIR) + "/scenes")) {
    std::string scene = entry.path().stem().string();
    std::string shot = dir.Path(scene + ".png");
    auto run = RunFarecity("--scene " + scene + " --frames 30 --store " + dir.Path(scene + ".db") +
                           " --screenshot " + shot + " --report -");
    ASSERT_EQ(run.status, 0) << scene << ": " << run.error;
    // The first scene loaded is the one asked for; a slow machine may see the logo hand over.
    EXPECT_EQ(run.report["scenesLoaded"][0], scene);
    EXPECT_GT(Colours(shot), 20) << scene << ": " << shot;
  }
}

TEST(ScenesOnScreen, ThePlaygroundIsWalkedInTheWindow) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
  TempFolder dir("playground-walk");
  std::string script = dir.Write("walk.txt", "0.3 joystick 0 1\n1.3 joystick 0 0\n");
  std::string shot = dir.Path("walk.png");
  auto run = RunFarecity("--scene Playground --input " + script + " --seconds 2.5 --store " + dir.Path("s.db") +
                         " --screenshot " + shot + " --report -");
  ASSERT_EQ(run.status, 0) << run.error;
  nlohmann::json player;
  for (const auto& o : run.report["objects"])
    if (o["path"] == "Player") player = o;
  ASSERT_FALSE(player.is_null());
  EXPECT_GT(player["position"][2].get<double>(), 2.0) << "walked forward";
  EXPECT_GT(Colours(shot), 20);
}

// The OpenGL ES 3.0 build (FARECITY_GLES, configured with FARECITY_GL_REFERENCE naming the GL 3.3
// build's binary) draws the scene as the GL 3.3 build does. The first frames' steps are the
// wall clock's, so a pixel may differ by a level or two; whole shapes may not.
TEST(ScenesOnScreen, TheGlesPictureIsTheGlPicture) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
  if (std::string(FARECITY_GL_REFERENCE).empty()) GTEST_SKIP() << "no GL 3.3 build to compare with (FARECITY_GL_REFERENCE)";
  TempFolder dir("gles-picture");
  const std::string binaries[2] = {FARECITY_BINARY, FARECITY_GL_REFERENCE};
  std::string shots[2];
  for (int i = 0; i < 2; i++) {
    shots[i] = dir.Path("shot" + std::to_string(i) + ".png");
    auto run = RunFarecity("--scene Playground --frames 3 --width 480 --height 320 --store " +
                               dir.Path(std::to_string(i) + ".db") + " --screenshot " + shots[i],
                           binaries[i]);
    ASSERT_EQ(run.status, 0) << binaries[i] << ": " << run.error;
  }
  int w[2], h[2], n = 0;
  unsigned char* pixels[2];
  for (int i = 0; i < 2; i++) pixels[i] = stbi_load(shots[i].c_str(), &w[i], &h[i], &n, 3);
  ASSERT_TRUE(pixels[0] && pixels[1]);
  ASSERT_EQ(w[0], w[1]);
  ASSERT_EQ(h[0], h[1]);
  int apart = 0;
  for (int p = 0; p < w[0] * h[0] * 3; p++) apart += std::abs(pixels[0][p] - pixels[1][p]) > 2;
  stbi_image_free(pixels[0]);
  stbi_image_free(pixels[1]);
  EXPECT_LE(apart, w[0] * h[0] * 3 / 1000) << shots[0] << " against " << shots[1];
  EXPECT_GT(Colours(shots[0]), 20);
}

// The taxi rating's stars are star pictures: drawn at 200 px on a dark screen, the middle is
// gold and the corners of its square stay the background's, where a plain square would fill them.
TEST(ScenesOnScreen, TheRatingsStarIsDrawnAsAStar) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
  const nlohmann::json work = nlohmann::json::parse(std::ifstream(std::string(FARECITY_SOURCE_DIR) + "/scenes/WorkScene.json"));
  int stars = 0;
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& o) {
    if (o["name"].get<std::string>().rfind("Star", 0) == 0 && o["components"].contains("Image")) {
      EXPECT_EQ(o["components"]["Image"]["sprite"], "star") << o["name"];
      stars++;
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) visit(child);
  };
  for (const auto& o : work["objects"]) visit(o);
  EXPECT_EQ(stars, 3);

  TempFolder dir("star");
  const std::string scene = dir.Write("star.json", R"({"name": "Star", "objects": [
    {"name": "Camera", "components": {"Camera": {}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "Back", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]},
                                      "Image": {"color": [0, 0, 0, 1]}}},
      {"name": "Star", "components": {"RectTransform": {"size": [200, 200, 0]}, "Image": {"sprite": "star"}}}]}]})");
  const std::string shot = dir.Path("star.png");
  auto run = RunFarecity("--scene-file " + scene + " --frames 3 --store " + dir.Path("s.db") + " --screenshot " + shot);
  ASSERT_EQ(run.status, 0) << run.error;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) { return pixels + 3 * (y * w + x); };
  const unsigned char* middle = at(w / 2, h / 2);
  EXPECT_GT(middle[0], 200);
  EXPECT_GT(middle[1], 150);
  EXPECT_LT(middle[2], 100);
  for (const auto& [dx, dy] : {std::pair{-90, -90}, std::pair{90, -90}, std::pair{-90, 90}, std::pair{90, 90}}) {
    const unsigned char* corner = at(w / 2 + dx, h / 2 + dy);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << dx << ", " << dy;
  }
  stbi_image_free(pixels);
}

}  // namespace
}  // namespace fc

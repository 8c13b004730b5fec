// The picture the renderer draws, compared with reference pictures at two screen sizes
// (tests/fixtures/render/): a lit, fogged street of the built-in meshes seen from eye height,
// with a mirrored box, a see-through pane in front of a wall, an emissive sign, cards from both
// sides and things off to the side and behind the camera. Culling, sorting, batching and the
// shading paths must leave it as it was, within the tolerance below (level of detail moves the
// round meshes' outlines by a pixel, vertex lighting moves the fog's gradient by a shade).
//
// FARECITY_WRITE_PICTURES=1 writes the references instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/render/PngFile.h"
#include "engine/render/Window.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fc {
namespace {

// A pixel counts as changed when its three channels differ by more than this in sum.
constexpr int kChangedPixel = 24;
// At most this share of the pixels may change, and the mean difference per channel stays below
// kMeanChannel: one missing box, a face turned inside out or a wrongly sorted pane exceeds both.
constexpr double kChangedShare = 0.01;
constexpr double kMeanChannel = 1.0;

Json Street() {
  return Json::parse(R"({"name": "Street", "environment": {"skyColor": [0.45, 0.62, 0.85, 1], "fogStartDistance": 20, "fogEndDistance": 90},
  "objects": [
    {"name": "Sun", "rotation": [50, -30, 0], "components": {"Light": {"intensity": 1}}},
    {"name": "Camera", "position": [0, 1.7, 0], "rotation": [8, 0, 0], "components": {"Camera": {"farClipPlane": 120}}},
    {"name": "Ground", "scale": [6, 1, 12], "position": [0, 0, 40], "components": {"MeshRenderer": {"mesh": "plane", "color": [0.35, 0.5, 0.3, 1]}}},
    {"name": "Road", "position": [0, 0.01, 40], "scale": [6, 0.02, 120], "components": {"MeshRenderer": {"color": [0.22, 0.23, 0.25, 1]}}},
    {"name": "HouseLeft", "position": [-6, 3, 14], "rotation": [0, 20, 0], "scale": [4, 6, 5], "components": {"MeshRenderer": {"color": [0.8, 0.55, 0.4, 1]}}},
    {"name": "Mirrored", "position": [6, 2, 12], "rotation": [0, -30, 0], "scale": [-4, 4, 4], "components": {"MeshRenderer": {"color": [0.5, 0.6, 0.85, 1]}}},
    {"name": "FarTower", "position": [10, 10, 70], "scale": [8, 20, 8], "components": {"MeshRenderer": {"color": [0.7, 0.7, 0.72, 1]}}},
    {"name": "Ball", "position": [-1.5, 0.8, 6], "scale": [1.6, 1.6, 1.6], "components": {"MeshRenderer": {"mesh": "sphere", "color": [0.9, 0.2, 0.2, 1]}}},
    {"name": "FarBall", "position": [-4, 1, 35], "scale": [2, 2, 2], "components": {"MeshRenderer": {"mesh": "sphere", "color": [0.9, 0.8, 0.2, 1]}}},
    {"name": "Walker", "position": [1.6, 1, 7], "components": {"MeshRenderer": {"mesh": "capsule", "color": [0.2, 0.3, 0.8, 1]}}},
    {"name": "Tyre", "position": [3, 0.5, 5], "rotation": [0, 0, 90], "scale": [1, 0.3, 1], "components": {"MeshRenderer": {"mesh": "cylinder", "color": [0.08, 0.08, 0.08, 1]}}},
    {"name": "Sign", "position": [-3, 2.5, 9], "scale": [1.5, 0.6, 0.1], "components": {"MeshRenderer": {"color": [0.1, 0.1, 0.1, 1], "emission": [0.9, 0.6, 0.1, 1]}}},
    {"name": "Wall", "position": [1, 1.5, 18], "scale": [5, 3, 0.4], "components": {"MeshRenderer": {"color": [0.9, 0.9, 0.85, 1]}}},
    {"name": "Pane", "position": [1.5, 1.6, 10], "scale": [2.5, 2, 0.05], "components": {"MeshRenderer": {"color": [0.3, 0.8, 1, 0.45]}}},
    {"name": "NearPane", "position": [0.5, 1.2, 8.5], "scale": [1.2, 1, 0.05], "components": {"MeshRenderer": {"color": [1, 0.3, 0.3, 0.5]}}},
    {"name": "CardFront", "position": [-0.6, 2.3, 5], "scale": [0.8, 0.8, 1], "components": {"SpriteRenderer": {"color": [1, 1, 1, 1]}}},
    {"name": "CardBack", "position": [0.6, 2.3, 5], "rotation": [0, 180, 0], "scale": [0.8, 0.8, 1], "components": {"SpriteRenderer": {"color": [0.2, 0.9, 0.3, 1]}}},
    {"name": "Behind", "position": [0, 1.5, -6], "scale": [3, 3, 3], "components": {"MeshRenderer": {"color": [1, 0, 1, 1]}}},
    {"name": "Hidden", "active": false, "position": [0, 1.5, 4], "components": {"MeshRenderer": {"color": [1, 0, 1, 1]}}}]})");
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

Picture Load(const std::string& path) {
  Picture p;
  int n = 0;
  if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4)) {
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
  }
  return p;
}

class Pictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Pictures, TheStreetLooksAsTheReferenceWithinTheTolerance) {
  const auto [width, height] = GetParam();
  Engine engine;
  Window& window = engine.module<Window>();
  std::string error;
  if (!window.Open(width, height, "farecity picture", &error)) GTEST_SKIP() << "no window here: " << error;
  engine.LoadSceneNow(Street(), "street");
  engine.time().qualityLevel = 1;  // full resolution, no multisampling: the same pixels every run
  for (int i = 0; i < 3; i++) engine.Frame(1.0 / 60);
  Picture shot;
  ASSERT_TRUE(window.ReadPixels(shot.rgba, shot.width, shot.height));
  ASSERT_EQ(shot.width, width);
  ASSERT_EQ(shot.height, height);

  const std::string reference =
      DataPath("tests/fixtures/render/street-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
  if (std::getenv("FARECITY_WRITE_PICTURES")) {
    ASSERT_TRUE(WritePng(reference, shot.rgba.data(), width, height));
    GTEST_SKIP() << "wrote " << reference;
  }
  const Picture expected = Load(reference);
  ASSERT_EQ(expected.width, width) << reference;
  ASSERT_EQ(expected.height, height) << reference;
  long changed = 0;
  double total = 0;
  for (size_t i = 0; i < shot.rgba.size(); i += 4) {
    int sum = 0;
    for (size_t c = 0; c < 3; c++) sum += std::abs(shot.rgba[i + c] - expected.rgba[i + c]);
    changed += sum > kChangedPixel;
    total += sum;
  }
  const double pixels = static_cast<double>(width) * height;
  EXPECT_LE(changed, kChangedShare * pixels) << changed << " of " << pixels << " pixels changed";
  EXPECT_LE(total / (pixels * 3), kMeanChannel);
  if (HasFailure()) {
    const std::string path = ::testing::TempDir() + "street-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    WritePng(path, shot.rgba.data(), width, height);
    ADD_FAILURE() << "drawn: " << path;
  }
}

// A landscape and a portrait screen: the portrait one widens the view (Camera).
INSTANTIATE_TEST_SUITE_P(Sizes, Pictures, ::testing::Values(std::pair{192, 108}, std::pair{108, 240}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace fc

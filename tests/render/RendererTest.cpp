// What the renderer sends to the GPU for a scene, as the profile counts it: one instanced draw
// per mesh and kind of drawing, nothing for what is out of view, and fewer triangles for round
// meshes that are small on the screen.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace fc {
namespace {

// Ten boxes ahead, two small far balls, a floor, a card, a see-through pane, and a box behind
// the camera.
Json Yard() {
  std::string boxes;
  for (int i = 0; i < 10; i++)
    boxes += R"({"name": "Box)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i - 5) +
             R"(, 0, 12], "components": {"MeshRenderer": {}}},)";
  return Json::parse(R"({"name": "Yard", "objects": [)" + boxes + R"(
    {"name": "Camera", "components": {"Camera": {}}},
    {"name": "BallA", "position": [-2, 0, 60], "components": {"MeshRenderer": {"mesh": "sphere"}}},
    {"name": "BallB", "position": [2, 0, 60], "components": {"MeshRenderer": {"mesh": "sphere"}}},
    {"name": "Floor", "position": [0, -2, 20], "components": {"MeshRenderer": {"mesh": "plane"}}},
    {"name": "Card", "position": [0, 2, 8], "components": {"SpriteRenderer": {}}},
    {"name": "Pane", "position": [0, 0, 6], "components": {"MeshRenderer": {"color": [1, 1, 1, 0.5]}}},
    {"name": "Behind", "position": [0, 0, -12], "components": {"MeshRenderer": {}}}]})");
}

TEST(Renderer, DrawsEachMeshKindOnceSkipsWhatIsOutOfViewAndThinsSmallRoundMeshes) {
  Engine engine;
  Window& window = engine.module<Window>();
  std::string error;
  if (!window.Open(320, 180, "farecity renderer", &error)) GTEST_SKIP() << "no window here: " << error;
  engine.LoadSceneNow(Yard(), "yard");
  engine.Frame(1.0 / 60);
  const RenderCounts far = engine.profile().render;
  EXPECT_EQ(far.draws, 5);       // boxes, balls, floor, card, pane
  EXPECT_EQ(far.instances, 15);  // all but the box behind
  const int fullBall = 32 * 16 * 2;
  EXPECT_LT(far.triangles, 2 * fullBall);
  // Program, mesh, culling, winding and blending set only where they change: fewer than three a
  // draw (setting each for every draw takes more than that).
  EXPECT_LT(far.stateChanges, 3 * far.draws);

  // Close to a ball, it is drawn in full.
  engine.FindActiveByName("Camera")->transform().SetPosition({-2, 0, 58});
  engine.Frame(1.0 / 60);
  EXPECT_GE(engine.profile().render.triangles, fullBall);
}

}  // namespace
}  // namespace fc

// The way shown: the use prompt naming what USE acts on (a thing looked at, or a car beside the
// player), the minimap's reading of the scene (its footprints of solid boxes that never move,
// where the player is and faces) and the naming of the navigator's target after the map marker
// there.
#include <cmath>

#include "engine/ui/Text.h"
#include "game/player/ItemInteractions.h"
#include "game/hud/GoalMarkerOverlay.h"
#include "game/hud/MinimapOverlay.h"
#include "game/hud/UsePrompt.h"
#include "game/services/VehicleEnterExit.h"
#include "tests/core/AllocationCounter.h"
#include "tests/flow/GameTest.h"
#include "tests/services/CarTestSupport.h"

namespace fc::gametest {
namespace {

// The player's eyes at (0, 1.5, 0) looking along +z, a box tagged `tag` 2 m ahead (none for an
// empty tag), the prompt, and the walking player at `walkerAt` beside a car at (0, 0.4, 6).
Json PromptScene(const std::string& tag, Vec3 walkerAt = {50, 1, 50}) {
  Json objects = cartest::FloorObjects();
  objects.push_back({{"name", "Walker"}, {"position", {walkerAt.x, walkerAt.y, walkerAt.z}},
                     {"components", {{"VehiclePlayer", Json::object()}}},
                     {"children", Json::array({{{"name", "Eyes"},
                                                {"position", {-walkerAt.x, 1.5f - walkerAt.y, -walkerAt.z}},
                                                {"components", {{"ItemInteractions", {{"distance", 3}, {"pickupMessage", "Canvas/UsePrompt"}}}}}}})}});
  if (!tag.empty())
    objects.push_back({{"name", "Thing"}, {"tag", tag}, {"position", {0, 1.5f, 2.5f}}, {"components", {{"BoxCollider", Json::object()}}}});
  objects.push_back(cartest::CarObject("Car", {0, 0.4f, 6}, 0, false));
  objects.push_back({{"name", "Canvas"},
                     {"children", Json::array({{{"name", "UsePrompt"}, {"active", false},
                                                {"components", {{"Text", {{"text", "Tap USE"}}}}}}})}});
  objects.push_back({{"name", "Hud"}, {"components", {{"UsePrompt", {{"prompt", "Canvas/UsePrompt"}}}}}});
  return {{"name", "Prompt"}, {"objects", objects}};
}

class WayShownTest : public GameTest {
 protected:
  std::string Prompt() {
    GameObject* p = Object("Canvas/UsePrompt");
    return p->activeSelf() ? p->GetComponent<Text>()->text : "";
  }
};

TEST_F(WayShownTest, ThePromptNamesWhatUseActsOn) {
  struct Case {
    const char* tag;
    const char* prompt;
  };
  for (Case c : {Case{"Atm", "Tap USE: cash machine"}, Case{"Bed", "Tap USE: sleep"}, Case{"ClubTrigger", "Tap USE: club"},
                 Case{"SalableItem", "Tap USE: pick up goods"}, Case{"Untagged", ""}}) {
    SCOPED_TRACE(c.tag);
    engine.LoadSceneNow(PromptScene(c.tag), "prompt.json");
    Frames(2);
    EXPECT_EQ(Prompt(), c.prompt);
  }
  for (std::string_view tag : ItemInteractions::kInteractionTags) EXPECT_NE(UsePrompt::ActionFor(tag), "") << tag;
}

// The prompt is written every frame; the same words again take no new text buffer, whose
// allocations a phone's browser feels (on wasm32 a string's own buffer holds 10 characters).
TEST_F(WayShownTest, AShownPromptAllocatesNothingPerFrame) {
  if (!allocations::Counted()) GTEST_SKIP() << "another operator new is linked in; nothing to count with";
  for (auto [tag, walkerAt] : {std::pair{"Atm", Vec3{50, 1, 50}}, std::pair{"", Vec3{1.5f, 1, 5}}}) {
    SCOPED_TRACE(tag);
    engine.LoadSceneNow(PromptScene(tag, walkerAt), "prompt.json");
    Frames(10);
    ASSERT_NE(Prompt(), "");
    const long long before = allocations::SoFar();
    Frames(30);
    EXPECT_EQ(allocations::SoFar() - before, 0);
  }
}

TEST_F(WayShownTest, BesideACarThePromptOffersToGetInAndGoesWhenThePlayerWalksOff) {
  engine.LoadSceneNow(PromptScene("", {1.5f, 1, 5}), "prompt.json");
  Frames(2);
  EXPECT_EQ(Prompt(), "Tap USE: get in");
  Object("Walker")->transform().SetPosition({30, 1, 5});
  Frames(2);
  EXPECT_EQ(Prompt(), "");
}

TEST_F(WayShownTest, TheMinimapDrawsSolidBoxesThatNeverMoveLowestFirst) {
  Load(R"({"name": "Map", "objects": [
    {"name": "Building", "position": [10, 6, 0], "scale": [8, 12, 8], "components": {"BoxCollider": {}, "MeshRenderer": {"color": [0, 0, 1, 1]}}},
    {"name": "Road", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [40, 1, 10]}, "MeshRenderer": {"color": [0.2, 0.2, 0.2, 1]}}},
    {"name": "Pavement", "position": [0, -0.35, 10], "components": {"BoxCollider": {"size": [40, 1, 10]}, "MeshRenderer": {}}},
    {"name": "Unseen", "position": [0, 5, 30], "components": {"BoxCollider": {"size": [40, 10, 1]}}},
    {"name": "Zone", "position": [0, 1, 0], "components": {"BoxCollider": {"size": [4, 2, 4], "isTrigger": true}, "MeshRenderer": {}}},
    {"name": "Post", "position": [3, 1, 3], "components": {"BoxCollider": {"size": [0.2, 2, 0.2]}, "MeshRenderer": {}}},
    {"name": "Crate", "position": [-5, 0.5, 0], "components": {"Rigidbody": {}, "BoxCollider": {"size": [2, 1, 2]}, "MeshRenderer": {}}},
    {"name": "Turned", "position": [-20, 2, -20], "rotation": [0, 45, 0], "components": {"BoxCollider": {"size": [4, 4, 2]}, "MeshRenderer": {}}}]})");
  Frames(1);
  std::vector<MinimapOverlay::Footprint> boxes;
  MinimapOverlay::CollectFootprints(engine, boxes);
  // Not the undrawn wall, the trigger, the post or the crate on its rigid body.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].color, (Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(boxes[3].color, (Color{0, 0, 1, 1}));
  EXPECT_NEAR(boxes[0].top, 0, 1e-4f);
  EXPECT_NEAR(boxes[1].top, 0.15f, 1e-4f);
  EXPECT_NEAR(boxes[2].top, 4, 1e-4f);
  EXPECT_NEAR(boxes[3].top, 12, 1e-4f);
  // The turned box's corners lie 2.24 m from its centre, on the ground plane.
  for (const Vec2& c : boxes[2].corners) EXPECT_NEAR(std::hypot(c.x + 20, c.y + 20), std::sqrt(5.0f), 1e-3f);
  EXPECT_NEAR(std::fabs(boxes[3].corners[0].x - boxes[3].corners[2].x), 8, 1e-3f);
}

TEST_F(WayShownTest, TheMapFollowsTheCarWhileDrivingAndTheWalkerOnFoot) {
  engine.LoadSceneNow(PromptScene("", {1.5f, 1, 5}), "prompt.json");
  Frames(2);
  MinimapOverlay::Viewpoint view;
  ASSERT_TRUE(MinimapOverlay::FindViewpoint(engine, view));
  EXPECT_FALSE(view.driving);
  EXPECT_NEAR(view.position.x, 1.5f, 1e-3f);
  VehicleEnterExit::Of(engine).Interact();
  Frames(1);
  ASSERT_TRUE(MinimapOverlay::FindViewpoint(engine, view));
  EXPECT_TRUE(view.driving);
  EXPECT_NEAR(view.position.z, 6, 0.2f);
  EXPECT_NEAR(view.forward.z, 1, 1e-3f);
  const Rect2 place = MinimapOverlay::Place({1280, 720});
  EXPECT_GT(place.y + place.h, 720 - 145);  // under the meters' panel
  EXPECT_LT(place.y + place.h, 720 - 135);
}

TEST_F(WayShownTest, TheTargetIsNamedAfterTheMarkerThere) {
  Load(R"({"name": "Marks", "objects": [
    {"name": "Hotel", "position": [40, 0, 0], "components": {"MapMarker": {"label": "Hotel"}}},
    {"name": "Pickup", "position": [0, 0, 40], "components": {"MapMarker": {"label": "Pickup"}}}]})");
  Frames(1);
  EXPECT_EQ(GoalMarkerOverlay::TargetName(engine, {43, 0, 2}), "Hotel");
  EXPECT_EQ(GoalMarkerOverlay::TargetName(engine, {0, 0, 35}), "Pickup");
  EXPECT_EQ(GoalMarkerOverlay::TargetName(engine, {20, 0, 20}), "Goal");
}

}  // namespace
}  // namespace fc::gametest

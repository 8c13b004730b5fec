// The city's walking player jumps, crouches, slides and sprints as the Playground's does, from
// its on-screen buttons and their keys, and those buttons go with the walking controls at the
// wheel: GameScene played headless.
#include <gtest/gtest.h>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

TEST(CityMoves, TheWalkerJumpsCrouchesSlidesAndSprintsAndTheButtonsHideAtTheWheel) {
  TempFolder folder{"city-moves"};
  auto play = [&](const std::string& script, double seconds) {
    FarecityRun run = RunFarecity("--headless --scene GameScene --seconds " + std::to_string(seconds) + " --input " +
                                  folder.Write("moves.txt", script) + " --store " + folder.Path("moves.db") + " --report -");
    EXPECT_EQ(run.status, 0) << run.error;
    std::filesystem::remove(folder.Path("moves.db"));
    return run.report;
  };
  auto walker = [](const nlohmann::json& report) { return ReportObject(report, "FpsPlayer"); };
  const float standing = (*walker(play("", 0.9)))["position"][1];

  const nlohmann::json jumped = play("0.5 key down Space\n0.52 key up Space\n", 0.9);
  EXPECT_GT((*walker(jumped))["position"][1].get<float>(), standing + 0.5f);
  const nlohmann::json pressed = play("0.5 click Canvas/WalkControls/JumpButton\n", 0.9);
  EXPECT_GT((*walker(pressed))["position"][1].get<float>(), standing + 0.5f);

  const nlohmann::json crouched = play("0.5 key down C\n0.52 key up C\n", 1);
  EXPECT_EQ((*walker(crouched))["components"]["PlayerController"]["IsCrouching"], true);

  // Sprinting from rest runs straight ahead (up to the goods by the wall); crouching at a run slides.
  const nlohmann::json slid = play("0.3 down Canvas/WalkControls/SprintButton\n0.6 key down C\n0.62 key up C\n", 1.3);
  EXPECT_GT((*walker(slid))["position"][2].get<float>(), -54.3f + 2);
  bool slideSound = false;
  for (const auto& s : slid["sounds"]) slideSound |= s["clip"] == "slide";
  EXPECT_TRUE(slideSound);

  const nlohmann::json driving = play("0.5 click Canvas/WalkControls/GetInButton\n", 1.5);
  for (const char* button : {"JumpButton", "CrouchButton", "SprintButton"})
    EXPECT_EQ((*ReportObject(driving, std::string("Canvas/WalkControls/") + button))["active"], false) << button;
}

}  // namespace
}  // namespace fc::gametest

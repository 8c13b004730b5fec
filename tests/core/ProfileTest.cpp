// The frame's profile: each phase's zone adds to that phase alone, and a closed frame goes into
// the means, the maxima and the report's section.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"

namespace fc {
namespace {

// Busy for at least that long: the zone around it must see it.
void Spin(double ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
  while (std::chrono::steady_clock::now() < until) {
  }
}

struct SlowModule : EngineModule {
  static constexpr ModuleOrder kOrder = ModuleOrder::InputRecorder;  // a place no other module here takes
  using EngineModule::EngineModule;
  void OnInput() override { Spin(3); }
  void OnFixedStep(float) override { Spin(1); }
  void OnRender() override { Spin(2); }
};

TEST(Profile, EachPhaseGetsTheTimeSpentInIt) {
#ifdef FARECITY_NO_PROFILE
  GTEST_SKIP() << "built without the profile's zones";
#endif
  Engine engine;
  engine.module<SlowModule>();
  engine.LoadSceneNow(Json::parse(R"({"name": "Empty", "objects": []})"), "empty");
  engine.Frame(engine.time().fixedDeltaTime * 2);  // two fixed steps
  const FrameProfile& p = engine.profile();
  EXPECT_EQ(p.frames(), 1);
  EXPECT_GE(p.maxMs(FramePhase::Input), 3);
  EXPECT_GE(p.maxMs(FramePhase::Physics), 2);
  EXPECT_GE(p.maxMs(FramePhase::Render), 2);
}

TEST(Profile, MeansMaximaAndTheReportSection) {
  FrameProfile p;
  p.Add(FramePhase::Update, 0.004);
  p.Add(FramePhase::Update, 0.002);  // two zones of one phase in a frame add up
  p.EndFrame();
  p.Add(FramePhase::Update, 0.002);
  p.render = {3, 40, 1200, 9};
  p.EndFrame();
  EXPECT_EQ(p.frames(), 2);
  EXPECT_NEAR(p.meanMs(FramePhase::Update), 4, 1e-9);
  EXPECT_NEAR(p.maxMs(FramePhase::Update), 6, 1e-9);
  EXPECT_LT(p.recentMs(FramePhase::Update), 6);
  EXPECT_GT(p.recentMs(FramePhase::Update), 2);
  const auto json = p.ToJson();
  EXPECT_EQ(json["frames"], 2);
  EXPECT_NEAR(json["phases"]["update"]["meanMs"].get<double>(), 4, 1e-9);
  EXPECT_EQ(json["phases"].size(), static_cast<size_t>(kFramePhases));
  EXPECT_EQ(json["render"]["draws"], 3);
  EXPECT_EQ(json["render"]["instances"], 40);
  EXPECT_EQ(json["render"]["triangles"], 1200);
  EXPECT_EQ(json["render"]["stateChanges"], 9);
}

}  // namespace
}  // namespace fc

// Once a scene runs, a frame in which nothing is created or destroyed allocates nothing.
#include "engine/nav/NavMeshAgent.h"
#include "tests/core/AllocationCounter.h"
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// Does not end, so the counted frames include resumptions from both kinds of wait, the timed one
// and the one for the next frame.
Task Forever(Component& owner) {
  for (;;) {
    co_await WaitForSeconds(0.05f);
    co_await NextFrame{};
  }
}

class FrameAllocation : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // GTEST_SKIP leaves SetUp, and the test body is then not run, so a counter that stands still
    // cannot pass as zero allocations.
    if (!allocations::Counted()) GTEST_SKIP() << "another operator new is linked in; nothing to count with";
  }
  // Allocations made by `frames` frames.
  long long Count(Engine& engine, int frames) {
    long long before = allocations::SoFar();
    for (int i = 0; i < frames; i++) engine.Frame(1.0 / 60);
    return allocations::SoFar() - before;
  }
};

TEST_F(FrameAllocation, ARunningSceneAllocatesNothingPerFrame) {
  Engine engine;
  Load(engine, R"({"objects": [
    {"name": "A", "components": {"CoreProbe": {"logFrame": false}, "CoreMarker": {}}, "children": [
      {"name": "B", "components": {"CoreProbe": {"logFrame": false}}}]},
    {"name": "Off", "components": {"CoreProbe": {"logFrame": false, "enabled": false}}},
    {"name": "Asleep", "active": false, "components": {"CoreProbe": {"logFrame": false}}}]})");
  auto* a = engine.FindByPath("A")->GetComponent<CoreProbe>();
  a->StartCoroutine(Forever(*a));
  // Names longer than any short-string buffer, so that copying one would allocate.
  a->InvokeRepeating("HitAfterALongWait", 0.01f, 0.01f);
  a->InvokeRepeating("SetLabel", 0.02f, 0.03f);
  engine.Frame(1.0 / 60);  // the first frame starts everything
  engine.Frame(1.0 / 60);
  // logFrame silences only the per-frame callbacks, and Hit still logs. 600 frames of 1/60 s are
  // 10 s, about 1000 calls at one per 0.01 s, so 4096 entries are enough to keep the vector from
  // growing during the count. The logged key is "A.Hit", short enough to need no allocation of its
  // own.
  events().reserve(4096);  // the probe's own log of its calls is not the engine's
  EXPECT_EQ(Count(engine, 600), 0);
  // Shows that the repeated calls did run, so the zero above is not that of an idle scene.
  EXPECT_GT(a->hits, 500);
}

TEST_F(FrameAllocation, AWalkingCrowdAllocatesNothingPerFrame) {
  Engine engine;
  // Block stands at the origin, on the straight line between the agents' opposite corners, so a
  // direct walk would run into it.
  Load(engine, R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
    {"name": "Block", "position": [0, 1, 0], "components": {"BoxCollider": {"size": [4, 2, 4]}}},
    {"name": "Surface", "components": {"NavMeshSurface": {}}},
    {"name": "A", "position": [-6, 0, -6], "components": {"NavMeshAgent": {}}},
    {"name": "B", "position": [6, 0, 6], "components": {"NavMeshAgent": {}}}]})");
  engine.Frame(1.0 / 60);
  auto* a = engine.FindByPath("A")->GetComponent<NavMeshAgent>();
  auto* b = engine.FindByPath("B")->GetComponent<NavMeshAgent>();
  a->SetDestination({6, 0, 6});
  b->SetDestination({-6, 0, -6});
  // This frame comes before the first reading, so whatever the first destinations set up is left
  // out of the count.
  engine.Frame(1.0 / 60);
  long long before = allocations::SoFar();
  for (int i = 0; i < 300; i++) {
    a->SetDestination({6, 0, 6});  // as a walker sets it every frame
    engine.Frame(1.0 / 60);
  }
  EXPECT_EQ(allocations::SoFar() - before, 0);
  // After 300 frames, 5 s, the agent must still be moving; one that stood still would prove
  // nothing about walking.
  EXPECT_GT(a->velocity.length(), 1);
}

TEST_F(FrameAllocation, APointerEventAllocatesNothing) {
  Engine engine;
  Load(engine, R"({"objects": [{"name": "A", "components": {"CoreProbe": {"logFrame": false}, "CoreMarker": {}}}]})");
  engine.Frame(1.0 / 60);
  GameObject& a = *engine.FindByPath("A");
  long long before = allocations::SoFar();
  // Neither component on A overrides a pointer callback, so the count covers the engine's delivery
  // of the event alone.
  for (int i = 0; i < 100; i++) engine.SendPointer(a, Engine::Pointer::Drag, PointerEvent{});
  EXPECT_EQ(allocations::SoFar() - before, 0);
}

}  // namespace
}  // namespace fc::coretest

/*
 * Runs one component through a small scene, from load to destruction, and checks which callbacks
 * it gets. Recorder writes them to a list that the test owns and hands over only after the load,
 * so Awake leaves no note.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fc {
namespace {

class Recorder : public Component {
  FC_COMPONENT(Recorder, Component)
 public:
  std::vector<std::string>* events = nullptr;
  float speed = 1;
  void Awake() override { note("Awake"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void OnDestroy() override { note("OnDestroy"); }
  void note(const std::string& e) {
    if (events) events->push_back(gameObject().name() + "." + e);
  }
};
FC_REGISTER(Recorder)
void Recorder::Bind(ClassBuilder<Recorder>& c) { c.field("speed", &Recorder::speed); }

TEST(EngineSmoke, LoadsSceneAndRunsCallbacks) {
  Engine engine;
  engine.LoadSceneNow(Json::parse(R"({"name":"S","objects":[{"name":"A","components":{"Recorder":{"speed":3}}}]})"), "test");
  auto* r = engine.Find("A")->GetComponent<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->speed, 3);
  std::vector<std::string> events;
  r->events = &events;
  engine.Frame(1.0 / 60);
  // Asked for between frames, so the second frame still calls Update before OnDestroy. The
  // component is gone before the list it points to, which is freed ahead of the engine.
  engine.Destroy(&r->gameObject());
  Ref<Recorder> ref = r;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(events, (std::vector<std::string>{"A.Start", "A.Update", "A.Update", "A.OnDestroy"}));
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace fc

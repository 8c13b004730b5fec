// Components and helpers shared by the engine core's tests.
//
// CoreProbe writes every engine callback it gets to a global event list as "Name.Callback", so
// a test can compare the whole order of a frame with one list. Per-frame callbacks are written
// only while `logFrame` is true; hooks (by object name) let a test act inside a callback.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace fc::coretest {

using Events = std::vector<std::string>;

Events& events();
// Hooks run inside a callback of the probe on the object of that name: hooks()["A.Awake"] = ...
std::map<std::string, std::function<void(class CoreProbe&)>>& hooks();
void ResetProbes();

class CoreProbe : public Component {
  FC_COMPONENT(CoreProbe, Component)
 public:
  bool logFrame = true;
  float speed = 1;
  int count = 0;
  int hits = 0;
  std::string label;
  Ref<GameObject> target;
  Ref<CoreProbe> peer;
  TemplateRef prefab;
  std::vector<float> values;
  Vec3 offset;
  Color tint;

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void OnDisable() override { note("OnDisable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { frame("FixedUpdate"); }
  void Update() override { frame("Update"); }
  void LateUpdate() override { frame("LateUpdate"); }
  void OnDestroy() override { note("OnDestroy"); }

  // Operations, as a bound control or a delayed call would run them.
  void Hit() {
    hits++;
    note("Hit");
  }
  void Add(int n) {
    count += n;
    note("Add");
  }
  void SetLabel(const std::string& text) { label = text; }
  int doubled() const { return count * 2; }

  // Writes "Name.what" (unless `log` is false) and runs the hook of that name. Unlogged and
  // unhooked it builds no name: "Name.FixedUpdate" is past libc++'s short-string buffer (10
  // characters on wasm32), and the allocation tests count the probe's frames with the engine's.
  void note(std::string_view what, bool log = true);

 private:
  void frame(std::string_view what) { note(what, logFrame); }
};

// A second kind, with no per-frame callbacks, for find-by-type and component lists.
class CoreMarker : public Component {
  FC_COMPONENT(CoreMarker, Component)
 public:
  int id = 0;
  void OnDestroy() override { events().push_back(gameObject().name() + ".Marker.OnDestroy"); }
};

// A kind derived from the probe: inherits its fields and operations.
class CoreProbeChild : public CoreProbe {
  FC_COMPONENT(CoreProbeChild, CoreProbe)
 public:
  float extra = 0;
};

// Parses a scene from text (tests write them inline) and loads it now.
void Load(Engine& engine, const std::string& sceneJson, const std::string& source = "test.json");
// The events since the last call, then forgets them.
Events Take();
// Events of one kind only ("Update", "Start"...), in order.
Events Only(const Events& all, const std::string& callback);

// Clears the probes' global state before and after each test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProbes(); }
  void TearDown() override { ResetProbes(); }
  static constexpr double kDt = 1.0 / 60;
};

}  // namespace fc::coretest

// Inactive objects and disabled components.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// The name is taken by value because the coroutine outlives the call: a reference to the caller's
// temporary string would dangle at the next resume. The ".tick" ending lets Only pick these events
// out.
Task Ticker(std::string name) {
  for (int i = 0;; i++) {
    events().push_back(name + ".tick");
    co_await NextFrame{};
  }
}

// Panel is inactive with a child that is active in itself, and Lamp is active with one enabled and
// one disabled component.
class Activation : public CoreTest {
 protected:
  void SetUp() override {
    // Clears the log before the scene loads, so Lamp's Awake and OnEnable from loading are the
    // first entries each test finds. Tests that don't want them call Take first.
    CoreTest::SetUp();
    // The few frames of 1/60 s run here never add up to 10 s, so FixedUpdate stays out of the
    // expected lists.
    engine.time().fixedDeltaTime = 10;  // no fixed steps
    Load(engine, R"({"objects": [
      {"name": "Panel", "active": false, "components": {"CoreProbe": {}}, "children": [
        {"name": "Label", "components": {"CoreProbe": {}}}]},
      {"name": "Lamp", "components": {"CoreProbe": {}, "CoreMarker": {"enabled": false}}}]})");
  }
  // Finds inactive objects too, but the path must exist, since the result is dereferenced.
  GameObject& object(const std::string& path) { return *engine.FindByPath(path); }
  Engine engine;
};

TEST_F(Activation, InactiveObjectsGetNoCallbacksUntilActivated) {
  EXPECT_EQ(Take(), (Events{"Lamp.Awake", "Lamp.OnEnable"}));
  for (int i = 0; i < 3; i++) engine.Frame(kDt);
  for (const auto& e : Take()) {
    // rfind with position 0 returns 0 only when the text begins with the prefix.
    EXPECT_NE(e.rfind("Panel.", 0), 0u) << e;
    EXPECT_NE(e.rfind("Label.", 0), 0u) << e;
  }
  GameObject& panel = object("Panel");
  EXPECT_FALSE(panel.activeInHierarchy());
  EXPECT_FALSE(object("Panel/Label").activeInHierarchy());
  // activeSelf is the object's own flag and stays true under an inactive parent; activeInHierarchy
  // takes the parents into account.
  EXPECT_TRUE(object("Panel/Label").activeSelf());

  panel.SetActive(true);  // Awake on first activation, at once; Start before the next frame update
  // The parent gets both callbacks before its child gets either.
  EXPECT_EQ(Take(), (Events{"Panel.Awake", "Panel.OnEnable", "Label.Awake", "Label.OnEnable"}));
  engine.Frame(kDt);
  // Lamp updates ahead of Panel although the scene lists Panel first, because it was already
  // running when Panel was activated.
  EXPECT_EQ(Take(), (Events{"Panel.Start", "Label.Start", "Lamp.Update", "Panel.Update", "Label.Update",
                            "Lamp.LateUpdate", "Panel.LateUpdate", "Label.LateUpdate"}));
}

TEST_F(Activation, DeactivatingCallsOnDisableAndReactivatingOnlyOnEnable) {
  engine.Frame(kDt);
  // Drops the load and Start events, so the lists below hold just what the switching causes.
  Take();
  GameObject& lamp = object("Lamp");
  lamp.SetActive(false);
  EXPECT_EQ(Take(), (Events{"Lamp.OnDisable"}));
  engine.Frame(kDt);
  EXPECT_EQ(Take(), Events{});
  lamp.SetActive(true);
  EXPECT_EQ(Take(), (Events{"Lamp.OnEnable"}));  // no second Awake or Start
  engine.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"Lamp.Update", "Lamp.LateUpdate"}));
}

TEST_F(Activation, AParentGoingInactiveTakesItsChildren) {
  GameObject& panel = object("Panel");
  panel.SetActive(true);
  engine.Frame(kDt);
  Take();
  panel.SetActive(false);
  EXPECT_EQ(Take(), (Events{"Panel.OnDisable", "Label.OnDisable"}));
  EXPECT_FALSE(object("Panel/Label").activeInHierarchy());
  EXPECT_TRUE(object("Panel/Label").activeSelf());
}

TEST_F(Activation, TimedSequencesStopWhenTheObjectGoesInactive) {
  engine.Frame(kDt);
  GameObject& lamp = object("Lamp");
  CoreProbe* probe = lamp.GetComponent<CoreProbe>();
  probe->StartCoroutine(Ticker("lamp"));
  engine.Frame(kDt);
  Take();
  lamp.SetActive(false);
  engine.Frame(kDt);
  lamp.SetActive(true);
  engine.Frame(kDt);
  // Neither the inactive frame nor the one after reactivation ticks: the sequence is ended, not
  // paused.
  EXPECT_EQ(Only(Take(), "tick"), Events{});
  // ... and cannot start on an inactive object at all.
  lamp.SetActive(false);
  // 0 means that nothing was started, and the body didn't run even to its first tick.
  EXPECT_EQ(probe->StartCoroutine(Ticker("late")), 0u);
  EXPECT_EQ(Only(Take(), "tick"), Events{});
}

TEST_F(Activation, DisablingAComponentKeepsItsSequencesRunning) {
  engine.Frame(kDt);
  CoreProbe* probe = object("Lamp").GetComponent<CoreProbe>();
  probe->StartCoroutine(Ticker("lamp"));
  probe->setEnabled(false);
  // Filtered, so a tick logged by the start of the sequence wouldn't matter here.
  EXPECT_EQ(Only(Take(), "OnDisable"), (Events{"Lamp.OnDisable"}));
  engine.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"lamp.tick"}));  // no Update, but the sequence goes on
  EXPECT_FALSE(probe->isActiveAndEnabled());
}

TEST_F(Activation, ADisabledComponentIsAwokenButStartsOnlyOnceEnabled) {
  CoreMarker* marker = object("Lamp").GetComponent<CoreMarker>();
  EXPECT_FALSE(marker->enabled());
  engine.Frame(kDt);
  Take();
  CoreProbe* probe = object("Lamp").GetComponent<CoreProbe>();
  probe->setEnabled(false);
  engine.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"Lamp.OnDisable"}));
  probe->setEnabled(true);
  engine.Frame(kDt);
  // No second Start: the probe had its Start in the first frame.
  EXPECT_EQ(Take(), (Events{"Lamp.OnEnable", "Lamp.Update", "Lamp.LateUpdate"}));

  // A component disabled from the scene file: Awake now, Start and Update only once enabled.
  Engine e;
  // This second engine writes to the same global log. The fixture's engine isn't stepped
  // meanwhile, so it adds nothing.
  e.time().fixedDeltaTime = 10;
  Load(e, R"({"objects": [{"name": "Off", "components": {"CoreProbe": {"enabled": false}}}]})");
  EXPECT_EQ(Take(), (Events{"Off.Awake"}));
  e.Frame(kDt);
  EXPECT_EQ(Take(), Events{});
  e.FindByPath("Off")->GetComponent<CoreProbe>()->setEnabled(true);
  e.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"Off.OnEnable", "Off.Start", "Off.Update", "Off.LateUpdate"}));
}

TEST_F(Activation, AComponentEnabledDuringTheFrameStartsBeforeItsFirstLateUpdate) {
  engine.Frame(kDt);
  Engine e;
  e.time().fixedDeltaTime = 10;
  Load(e, R"({"objects": [{"name": "Off", "components": {"CoreProbe": {"enabled": false}}},
                          {"name": "On", "components": {"CoreProbe": {"logFrame": false}}}]})");
  // Lets On have its Start first. Its logFrame is off, so its updates aren't logged, but hooks on
  // them still run.
  e.Frame(kDt);
  hooks()["On.Update"] = [&](CoreProbe&) { e.FindByPath("Off")->GetComponent<CoreProbe>()->setEnabled(true); };
  Take();
  e.Frame(kDt);
  // The hook holds a reference to the local engine, so it is removed before that engine goes away.
  hooks().clear();
  // Enabled in the middle of Update, Off misses the rest of this frame and gets its Start in the
  // next one.
  EXPECT_EQ(Take(), (Events{"Off.OnEnable"}));  // no LateUpdate before its Start
  e.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"Off.Start", "Off.Update", "Off.LateUpdate"}));
}

TEST_F(Activation, AddingAComponentToARunningObjectAwakensItAtOnce) {
  engine.Frame(kDt);
  Take();
  auto* added = object("Lamp").AddComponent<CoreProbe>();
  EXPECT_EQ(Take(), (Events{"Lamp.Awake", "Lamp.OnEnable"}));
  engine.Frame(kDt);
  // Both probes log under the same object name. The single Start belongs to the new one, and the
  // doubled updates show that both now run.
  EXPECT_EQ(Take(), (Events{"Lamp.Start", "Lamp.Update", "Lamp.Update", "Lamp.LateUpdate", "Lamp.LateUpdate"}));
  EXPECT_EQ(object("Lamp").GetComponents<CoreProbe>().size(), 2u);
  // Components are listed in the order they were added.
  EXPECT_EQ(object("Lamp").GetComponents<CoreProbe>()[1], added);
}

}  // namespace
}  // namespace fc::coretest

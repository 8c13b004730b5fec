// The order of engine callbacks within a frame and across a scene load.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// Logs one entry when it starts and one when its wait is over. The name is taken by value, so the
// coroutine holds its own copy across the wait; a reference to the caller's temporary would dangle
// by then.
Task LogAround(std::string name, float seconds) {
  events().push_back(name + ".begin");
  co_await WaitForSeconds(seconds);
  events().push_back(name + ".end");
}

constexpr const char* kTwoProbes = R"({"name": "One", "objects": [
  {"name": "A", "components": {"CoreProbe": {}}},
  {"name": "B", "components": {"CoreProbe": {}}}]})";

using FrameOrder = CoreTest;

// Follows two probes through three frames and compares the whole log each time, so an extra
// callback fails the test as surely as a missing or misplaced one. A starts a coroutine and a
// delayed call, both with no delay, to show where in the frame each of them runs.
TEST_F(FrameOrder, CallbacksOfAFrameComeInTheDocumentedOrder) {
  Engine engine;
  hooks()["A.Start"] = [](CoreProbe& p) {
    p.StartCoroutine(LogAround("seq", 0));
    p.Invoke("Hit", 0);
  };
  hooks()["B.LateUpdate"] = [&](CoreProbe&) {
    // The count is 1 during the first frame, so A is destroyed in the second, from the last
    // callback of its last pass.
    if (engine.time().frameCount == 2) engine.Destroy(engine.FindActiveByName("A"));
  };
  Load(engine, kTwoProbes);
  EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

  engine.Frame(0.02);  // one fixed step
  // The coroutine runs up to its first wait inside StartCoroutine, which puts seq.begin between
  // the two Starts. The delayed call, though asked for in Start with no delay, waits until all
  // Updates are done and still comes before LateUpdate.
  EXPECT_EQ(Take(), (Events{"A.Start", "seq.begin", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                            "B.Update", "A.Hit", "A.LateUpdate", "B.LateUpdate"}));

  engine.Frame(0.02);
  // A wait of zero seconds still ends no earlier than the next frame, after the Updates. A gets
  // its LateUpdate as usual, and its OnDisable and OnDestroy close the frame.
  EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "seq.end", "A.LateUpdate",
                            "B.LateUpdate", "A.OnDisable", "A.OnDestroy"}));

  engine.Frame(0.02);
  EXPECT_EQ(Take(), (Events{"B.FixedUpdate", "B.Update", "B.LateUpdate"}));
}

// The expected count is frames times frame length times scale, divided by the step of 0.02. Ten
// frames of 0.01 make 0.1 seconds and so 5 steps; five of 0.04 make 10, two in each frame. In the
// last case 300 frames add up to 0.0005 seconds, too little for one step. The counts are exact, so
// a step lost or gained by rounding fails the test.
TEST_F(FrameOrder, FixedStepsFollowScaledTime) {
  struct Case {
    double frame;
    float timeScale;
    int frames;
    int fixedSteps;
  };
  for (const Case& c : {Case{0.02, 1, 10, 10}, Case{0.01, 1, 10, 5}, Case{0.04, 1, 5, 10}, Case{0.02, 0.5f, 10, 5},
                        Case{1.0 / 60, 0.0001f, 300, 0}}) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.timeScale);
    // The log is shared by the engines of all cases, so each case has to start from an empty one.
    ResetProbes();
    Engine engine;
    engine.time().timeScale = c.timeScale;
    Load(engine, R"({"objects": [{"name": "A", "components": {"CoreProbe": {}}}]})");
    for (int i = 0; i < c.frames; i++) engine.Frame(c.frame);
    EXPECT_EQ(Only(Take(), "FixedUpdate").size(), static_cast<size_t>(c.fixedSteps));
  }
}

TEST_F(FrameOrder, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
  Engine engine;
  float inFixed = -1, inUpdate = -1;
  hooks()["A.FixedUpdate"] = [&](CoreProbe& p) { inFixed = p.time().deltaTime; };
  hooks()["A.Update"] = [&](CoreProbe& p) { inUpdate = p.time().deltaTime; };
  Load(engine, R"({"objects": [{"name": "A", "components": {"CoreProbe": {}}}]})");
  // Long enough for two fixed steps, with 0.01 left over. Both steps must see 0.02, and Update
  // afterwards the full frame length again.
  engine.Frame(0.05);
  EXPECT_FLOAT_EQ(inFixed, 0.02f);
  EXPECT_FLOAT_EQ(inUpdate, 0.05f);
}

TEST_F(FrameOrder, ObjectCreatedMidFrameStartsBeforeItsFirstUpdate) {
  // Made in a fixed step and in a timed sequence: neither may get a frame callback before Start.
  Engine engine;
  engine.RegisterScene("One", Json::parse(R"({"objects": [{"name": "Maker", "components": {"CoreProbe": {}}}],
    "templates": [{"name": "Made", "components": {"CoreProbe": {}}}]})"));
  engine.LoadSceneNow("One");
  int made = 0;
  hooks()["Maker.FixedUpdate"] = [&](CoreProbe& p) {
    // The hook runs at every fixed step, but the counter lets only the first one make a copy.
    if (made++ == 0) p.engine().Instantiate(p.engine().FindTemplate("Made"), Vec3{}, Quat{});
  };
  engine.Frame(0.02);
  Events first = Take();
  Events made1;
  for (const auto& e : first)
    if (e.rfind("Made.", 0) == 0) made1.push_back(e);
  // The Starts of this frame were over before the fixed step made the copy. It therefore gets
  // Awake and OnEnable at once and nothing more, not even the Update and LateUpdate still to come
  // in this frame.
  EXPECT_EQ(made1, (Events{"Made.Awake", "Made.OnEnable"}));
  engine.Frame(0.02);
  Events second = Take();
  made1.clear();
  for (const auto& e : second)
    if (e.rfind("Made.", 0) == 0) made1.push_back(e);
  // Start comes first in the next frame, ahead of FixedUpdate as well as Update.
  EXPECT_EQ(made1, (Events{"Made.Start", "Made.FixedUpdate", "Made.Update", "Made.LateUpdate"}));
}

TEST_F(FrameOrder, ComponentsMadeInEachPassWaitWhileTheRestOfThePassGoesOn) {
  // Enough made in each pass that its list moves in memory while the pass still has "Later" to call.
  Engine engine;
  engine.RegisterScene("One", Json::parse(R"({"objects": [{"name": "Maker", "components": {"CoreProbe": {}}},
    {"name": "Later", "components": {"CoreProbe": {}}}],
    "templates": [{"name": "Made", "components": {"CoreProbe": {}}}]})"));
  engine.LoadSceneNow("One");
  engine.Frame(0.02);
  Take();
  auto makeSome = [&](CoreProbe& p) {
    // Limits the making to the second frame, so that the third one can count a fixed number of
    // components.
    if (p.time().frameCount != 2) return;
    for (int i = 0; i < 8; i++) p.engine().Instantiate(p.engine().FindTemplate("Made"), Vec3{}, Quat{});
  };
  // Maker stands before Later in the scene, so in each of the three passes the copies are made
  // while Later is still waiting for its call.
  for (const char* pass : {"Maker.FixedUpdate", "Maker.Update", "Maker.LateUpdate"}) hooks()[pass] = makeSome;
  engine.Frame(0.02);
  Events later, made;
  for (const auto& e : Take()) (e.rfind("Made.", 0) == 0 ? made : later).push_back(e);
  EXPECT_EQ(later, (Events{"Maker.FixedUpdate", "Later.FixedUpdate", "Maker.Update", "Later.Update",
                           "Maker.LateUpdate", "Later.LateUpdate"}));
  // With one fixed step in the frame, each hook runs once: three passes of 8 make 24 copies, with
  // two entries each.
  EXPECT_EQ(made.size(), 48u);  // Awake and OnEnable of 24 copies, nothing more
  EXPECT_EQ(Only(made, "Awake").size(), 24u);
  engine.Frame(0.02);
  // The 24 copies have joined the pass by now, next to Maker and Later.
  EXPECT_EQ(Only(Take(), "Update").size(), 26u);
}

// Starts each test in the running scene One, with Two and Three registered and the log empty.
// Keeper is marked to outlive scene changes, while A is an ordinary object that goes with its
// scene.
class SceneLoad : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine.RegisterScene("One", Json::parse(R"({"name": "One", "objects": [
      {"name": "A", "components": {"CoreProbe": {}}},
      {"name": "Keeper", "components": {"CoreProbe": {}}}]})"));
    engine.RegisterScene("Two", Json::parse(R"({"name": "Two", "objects": [{"name": "B", "components": {"CoreProbe": {}}}]})"));
    engine.RegisterScene("Three", Json::parse(R"({"name": "Three", "objects": [{"name": "C", "components": {"CoreProbe": {}}}]})"));
    // Has to be set before the scene is loaded, because Awake runs during LoadSceneNow.
    hooks()["Keeper.Awake"] = [this](CoreProbe& p) { engine.DontDestroyOnLoad(&p.gameObject()); };
    engine.time().fixedDeltaTime = 10;  // no fixed steps in these tests
    engine.LoadSceneNow("One");
    engine.Frame(kDt);
    Take();
  }
  Engine engine;
};

// A scene change takes two frames. The old objects end with the frame that asked, the new ones
// wake at the start of the next, and in between the engine holds the survivors while it still goes
// by the old name.
TEST_F(SceneLoad, OldSceneEndsWithTheFrameThatAskedAndTheNewOneStartsNextFrame) {
  hooks()["A.Update"] = [this](CoreProbe&) { engine.LoadScene("Two"); };
  engine.Frame(kDt);
  // The frame is finished for everybody before the unload starts, so A still gets its LateUpdate.
  // Keeper gets no closing callbacks.
  EXPECT_EQ(Take(), (Events{"A.Update", "Keeper.Update", "A.LateUpdate", "Keeper.LateUpdate", "A.OnDisable",
                            "A.OnDestroy"}));
  EXPECT_EQ(engine.sceneName(), "One");
  EXPECT_TRUE(engine.sceneSwitchPending());
  EXPECT_EQ(engine.FindActiveByName("A"), nullptr);

  engine.Frame(kDt);
  // Keeper has no second Awake or Start, and as the older object it is called before B in each
  // pass.
  EXPECT_EQ(Take(), (Events{"B.Awake", "B.OnEnable", "B.Start", "Keeper.Update", "B.Update", "Keeper.LateUpdate",
                            "B.LateUpdate"}));
  EXPECT_EQ(engine.sceneName(), "Two");
  EXPECT_FALSE(engine.sceneSwitchPending());
  EXPECT_EQ(engine.scenesLoaded(), (std::vector<std::string>{"One", "Two"}));
  ASSERT_NE(engine.FindActiveByName("Keeper"), nullptr);
  EXPECT_TRUE(engine.FindActiveByName("Keeper")->survivesSceneLoads());
}

// The second request replaces the first before either is carried out. Two is not loaded even
// briefly: it is missing from the list of loaded scenes, and none of B's callbacks shows up in the
// log of both frames.
TEST_F(SceneLoad, TheLastRequestOfAFrameWins) {
  hooks()["A.Update"] = [this](CoreProbe&) {
    engine.LoadScene("Two");
    engine.LoadScene("Three");
  };
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(engine.sceneName(), "Three");
  EXPECT_EQ(engine.scenesLoaded(), (std::vector<std::string>{"One", "Three"}));
  EXPECT_NE(engine.FindActiveByName("C"), nullptr);
  EXPECT_EQ(engine.FindActiveByName("B"), nullptr);
  for (const auto& e : Take()) EXPECT_NE(e.rfind("B.", 0), 0u) << e;
}

// The name is checked when the change is asked for, so no switch is left pending, and the running
// scene goes on through the next frame.
TEST_F(SceneLoad, AnUnknownSceneNameIsLoggedAndChangesNothing) {
  engine.LoadScene("Nowhere");
  EXPECT_FALSE(engine.sceneSwitchPending());
  engine.Frame(kDt);
  EXPECT_EQ(engine.sceneName(), "One");
  EXPECT_NE(engine.FindActiveByName("A"), nullptr);
  ASSERT_FALSE(engine.log().lines().empty());
  EXPECT_NE(engine.log().lines().back().find("Nowhere"), std::string::npos);
}

TEST_F(SceneLoad, SurvivorsKeepTheirTimedSequencesAndDelayedCalls) {
  CoreProbe* keeper = engine.FindActiveByName("Keeper")->GetComponent<CoreProbe>();
  keeper->StartCoroutine(LogAround("keep", 0.1f));
  keeper->Invoke("Hit", 0.1f);
  // The same sequence on an object that goes with its scene, for contrast: it begins, but its end
  // must not be logged.
  engine.FindActiveByName("A")->GetComponent<CoreProbe>()->StartCoroutine(LogAround("lost", 0.1f));
  engine.LoadScene("Two");
  for (int i = 0; i < 12; i++) engine.Frame(kDt);
  Events all = Take();
  EXPECT_NE(std::find(all.begin(), all.end(), "keep.end"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "Keeper.Hit"), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), "lost.end"), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), "Keeper.OnDestroy"), all.end());
}

// Every object of a scene has to exist before the first Awake runs. If the objects were made and
// woken one by one, First would look for Last too early.
TEST_F(SceneLoad, ObjectsFindEachOtherInAwakeAcrossTheWholeNewScene) {
  // The first object of a scene can find the last one, by name, tag and type, in its Awake.
  engine.RegisterScene("Four", Json::parse(R"({"objects": [
    {"name": "First", "components": {"CoreProbe": {}}},
    {"name": "Last", "tag": "Finish", "components": {"CoreMarker": {"id": 7}}}]})"));
  GameObject* byName = nullptr;
  GameObject* byTag = nullptr;
  CoreMarker* byType = nullptr;
  hooks()["First.Awake"] = [&](CoreProbe& p) {
    byName = p.engine().FindActiveByName("Last");
    byTag = p.engine().FindWithTag("Finish");
    byType = p.engine().FindObjectOfType<CoreMarker>();
  };
  engine.LoadScene("Four");
  // The first of these two frames only ends the old scene; the second loads Four and runs the
  // hook.
  engine.Frame(kDt);
  engine.Frame(kDt);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byTag, byName);
  ASSERT_NE(byType, nullptr);
  EXPECT_EQ(byType->id, 7);
}

// The name given at registration wins over the one written in the scene itself, and it is already
// in place when the first Awake asks for it.
TEST_F(SceneLoad, TheSceneIsNamedAsRegisteredFromItsFirstCallback) {
  engine.RegisterScene("Registered", Json::parse(R"({"name": "InFile", "objects": [{"name": "D", "components": {"CoreProbe": {}}}]})"));
  std::string seen;
  hooks()["D.Awake"] = [&](CoreProbe& p) { seen = p.engine().sceneName(); };
  engine.LoadScene("Registered");
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(seen, "Registered");
  EXPECT_EQ(engine.sceneName(), "Registered");
  EXPECT_EQ(engine.scenesLoaded().back(), "Registered");
}

}  // namespace
}  // namespace fc::coretest

// Timed sequences (co_await WaitForSeconds), delayed calls (Invoke) and repeating calls
// (InvokeRepeating), all in scaled time, and how they end with their component.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// Says when the frame of a sequence is freed, so a test sees that a stopped sequence is gone.
struct FrameGuard {
  // The name is a member, so it lives in the coroutine frame together with the guard and is still
  // readable while the frame is torn down.
  std::string name;
  // Runs when the body finishes and also when a suspended frame is destroyed. So ".freed" after
  // ".end" means a normal finish, and ".freed" alone means the sequence was stopped.
  ~FrameGuard() { events().push_back(name + ".freed"); }
};

// The name is taken by value because the coroutine frame outlives the caller's temporary string; a
// reference would dangle after the first wait.
Task Wait(std::string name, float seconds) {
  FrameGuard guard{name};
  events().push_back(name + ".begin");
  co_await WaitForSeconds(seconds);
  events().push_back(name + ".end");
}

// Logs nothing before its first wait, so starting it leaves the event list empty. Each pass of the
// loop costs one wait, even when seconds is 0.
Task Steps(std::string name, int steps, float seconds) {
  FrameGuard guard{name};
  for (int i = 1; i <= steps; i++) {
    co_await WaitForSeconds(seconds);
    events().push_back(name + "." + std::to_string(i));
  }
}

bool Has(const Events& all, const std::string& e) { return std::find(all.begin(), all.end(), e) != all.end(); }

class TimedCalls : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Scaled time in these tests stays near one second, far below the 10 s step.
    engine.time().fixedDeltaTime = 10;  // no fixed steps
    Load(engine, R"({"objects": [{"name": "A", "components": {"CoreProbe": {"logFrame": false}}},
                                 {"name": "B", "components": {"CoreProbe": {"logFrame": false}}}]})");
    // The first frame lets the probes go through their start-up callbacks; the Take() below drops
    // those events, so each test starts from an empty list.
    engine.Frame(kDt);
    a = engine.FindActiveByName("A")->GetComponent<CoreProbe>();
    b = engine.FindActiveByName("B")->GetComponent<CoreProbe>();
    Take();
  }
  // Runs frames until `done` or `limit` frames; returns how many ran.
  int RunUntil(const std::function<bool()>& done, int limit) {
    // Tests that only want time to pass give a predicate that returns false, which runs exactly
    // `limit` frames, and ignore the result.
    for (int i = 1; i <= limit; i++) {
      engine.Frame(kDt);
      if (done()) return i;
    }
    // One more than `limit` tells a run that never met `done` from one that met it on the last
    // frame.
    return limit + 1;
  }
  Engine engine;
  // Plain pointers into the engine's scene. A test that destroys the object or the component must
  // not use them after the frame that carries out the destruction.
  CoreProbe* a = nullptr;
  CoreProbe* b = nullptr;
};

// One second of waiting: about 60 frames at scale 1; at 0.0001 nowhere near done in 600 frames.
struct ScaleCase {
  float timeScale;
  int frames;          // frames run
  bool expectDone;     // whether a 1 s wait has finished by then
  int repeatingCalls;  // calls of InvokeRepeating(delay 0.25, rate 0.25) by then
};
const ScaleCase kScaleCases[] = {
    {1, 59, false, 3},   // 0.983 s: calls at 0.25, 0.5, 0.75
    {1, 61, true, 4},    // 1.017 s: ... and at 1.0
    {2, 31, true, 4},    // 1.05 s of scaled time in 0.517 s of frames
    {0.0001f, 600, false, 0},
};

class TimedCallsByScale : public TimedCalls, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimedCallsByScale, WaitsAreInScaledTime) {
  const ScaleCase& c = GetParam();
  engine.time().timeScale = c.timeScale;
  // The one-second wait and the one-second call share a, while the repeating call sits on b, so
  // the two hit counters stay separate.
  a->StartCoroutine(Wait("seq", 1));
  a->Invoke("Hit", 1);
  b->InvokeRepeating("Hit", 0.25f, 0.25f);
  for (int i = 0; i < c.frames; i++) engine.Frame(kDt);
  Events all = Take();
  EXPECT_EQ(Has(all, "seq.end"), c.expectDone);
  EXPECT_EQ(a->hits, c.expectDone ? 1 : 0);
  EXPECT_EQ(b->hits, c.repeatingCalls);
  // A one-shot call stops being pending once it has run; a repeating one stays pending until it is
  // cancelled.
  EXPECT_EQ(a->IsInvoking("Hit"), !c.expectDone);
  EXPECT_TRUE(b->IsInvoking("Hit"));
}

INSTANTIATE_TEST_SUITE_P(Scales, TimedCallsByScale, ::testing::ValuesIn(kScaleCases));

TEST_F(TimedCalls, ASequenceRunsToItsFirstWaitAtOnceAndOneStepPerFrameAtMost) {
  // A wait of 0 s still gives up the rest of the frame, so three steps need three frames. The
  // third resume also leaves the loop, which is why "steps.freed" comes in that same frame.
  a->StartCoroutine(Steps("steps", 3, 0));
  EXPECT_EQ(Take(), Events{});
  engine.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"steps.1"}));
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"steps.2", "steps.3", "steps.freed"}));
}

TEST_F(TimedCalls, NextFrameResumesOnTheFollowingFrame) {
  // The name goes in as a parameter, not a capture: parameters are copied into the coroutine
  // frame, but captures stay in the temporary lambda object, which is gone by the time the body
  // resumes.
  a->StartCoroutine([](std::string n) -> Task {
    events().push_back(n + ".0");
    co_await NextFrame{};
    events().push_back(n + ".1");
  }("next"));
  EXPECT_EQ(Take(), (Events{"next.0"}));
  engine.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"next.1"}));
}

TEST_F(TimedCalls, DestroyingTheComponentEndsItsSequencesAtTheEndOfTheFrame) {
  a->StartCoroutine(Wait("seq", 0.5f));
  a->Invoke("Hit", 0.5f);
  Take();
  // Destroy only marks the object; the callbacks and the freeing happen within the next Frame, the
  // component's own callbacks first and its sequences after them.
  engine.Destroy(&a->gameObject());
  engine.Frame(kDt);
  EXPECT_EQ(Take(), (Events{"A.OnDisable", "A.OnDestroy", "seq.freed"}));
  // 60 frames are a full second, well past the 0.5 s due time, so a sequence left alive would log
  // its end here.
  RunUntil([] { return false; }, 60);
  EXPECT_EQ(Take(), Events{});
}

TEST_F(TimedCalls, DestroyingOnlyTheComponentEndsItsSequencesToo) {
  a->StartCoroutine(Wait("seq", 0.5f));
  a->InvokeRepeating("Hit", 0.1f, 0.1f);
  // This overload takes the component alone, so object A itself must still be found at the end.
  engine.Destroy(a);
  engine.Frame(kDt);
  Events all = Take();
  EXPECT_TRUE(Has(all, "seq.freed"));
  RunUntil([] { return false; }, 60);
  EXPECT_EQ(Take(), Events{});
  EXPECT_NE(engine.FindActiveByName("A"), nullptr);
}

TEST_F(TimedCalls, StopAllCoroutinesEndsEveryOneOfTheComponentOnly) {
  a->StartCoroutine(Wait("a1", 0.1f));
  a->StartCoroutine(Wait("a2", 0.1f));
  b->StartCoroutine(Wait("b1", 0.1f));
  Take();
  // Suspended frames are destroyed within the call, in the order they were started; no engine
  // frame is needed for the ".freed" events.
  a->StopAllCoroutines();
  EXPECT_EQ(Take(), (Events{"a1.freed", "a2.freed"}));
  RunUntil([] { return false; }, 10);
  EXPECT_EQ(Take(), (Events{"b1.end", "b1.freed"}));
}

TEST_F(TimedCalls, StopCoroutineEndsOnlyThatOne) {
  CoroutineId first = a->StartCoroutine(Wait("first", 0.1f));
  CoroutineId second = a->StartCoroutine(Wait("second", 0.1f));
  // 0 is never the id of a waiting sequence, so it can stand for "none"; StopCoroutine(0) at the
  // end of this test does nothing.
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  Take();
  b->StopCoroutine(first);  // not b's: nothing happens
  EXPECT_EQ(Take(), Events{});
  a->StopCoroutine(first);
  EXPECT_EQ(Take(), (Events{"first.freed"}));
  RunUntil([] { return false; }, 10);
  EXPECT_EQ(Take(), (Events{"second.end", "second.freed"}));
  a->StopCoroutine(first);  // already gone: harmless
  a->StopCoroutine(0);
}

// Holds the owner by reference across its waits, so the owner has to outlive the sequence.
Task StopsItself(CoreProbe& owner, std::string name, bool startAnother) {
  FrameGuard guard{name};
  co_await WaitForSeconds(0.05f);
  events().push_back(name + ".stopping");
  // The running body cannot be destroyed under its own feet. It is only marked as stopped here,
  // and its frame is freed once it reaches the next co_await.
  owner.StopAllCoroutines();
  // Started after the stop, so the stop does not reach it; with the two lines swapped the new
  // sequence would be ended as well.
  if (startAnother) owner.StartCoroutine(Wait(name + "-next", 0.05f));
  events().push_back(name + ".after-stop");  // the rest of this step still runs
  co_await WaitForSeconds(0.05f);
  events().push_back(name + ".never");
}

TEST_F(TimedCalls, ASequenceThatStopsItselfEndsAtItsNextWait) {
  a->StartCoroutine(StopsItself(*a, "self", false));
  RunUntil([] { return false; }, 20);
  EXPECT_EQ(Take(), (Events{"self.stopping", "self.after-stop", "self.freed"}));
}

TEST_F(TimedCalls, ASequenceThatStopsItselfCanStartAnother) {
  a->StartCoroutine(StopsItself(*a, "self", true));
  RunUntil([] { return false; }, 20);
  // "self-next.begin" precedes "self.after-stop" because StartCoroutine runs the new body to its
  // first wait before it returns.
  EXPECT_EQ(Take(), (Events{"self.stopping", "self-next.begin", "self.after-stop", "self.freed", "self-next.end",
                            "self-next.freed"}));
}

Task StopsByIdFromInside(CoreProbe& owner, CoroutineId* self) {
  FrameGuard guard{"byid"};
  // The id is known only after StartCoroutine returns, and the body runs to its first wait before
  // that. Without this wait *self would still be 0 and nothing would be stopped.
  co_await NextFrame{};
  owner.StopCoroutine(*self);
  co_await NextFrame{};
  events().push_back("byid.never");
}

TEST_F(TimedCalls, ASequenceCanStopItselfById) {
  // The sequence keeps the address of this local, so it must stay in scope until the frames below
  // have run.
  CoroutineId id = 0;
  id = a->StartCoroutine(StopsByIdFromInside(*a, &id));
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(Take(), (Events{"byid.freed"}));
}

TEST_F(TimedCalls, ASequenceThatStartsAnotherRunsTheNewOneToItsFirstWaitAtOnce) {
  a->StartCoroutine([](CoreProbe& owner) -> Task {
    events().push_back("outer.begin");
    owner.StartCoroutine(Wait("inner", 0.05f));
    events().push_back("outer.started");
    co_await WaitForSeconds(0.1f);
    events().push_back("outer.end");
  }(*a));
  RunUntil([] { return false; }, 10);
  // The inner wait is due at 0.05 s and the outer at 0.1 s, so the inner one ends first. The outer
  // body has no FrameGuard and therefore logs no ".freed".
  EXPECT_EQ(Take(), (Events{"outer.begin", "inner.begin", "outer.started", "inner.end", "inner.freed", "outer.end"}));
}

TEST_F(TimedCalls, AFailingSequenceIsLoggedAndEnds) {
  a->StartCoroutine([](int) -> Task {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }(0));
  // The first frame resumes the body, which throws; the second shows that the engine keeps running
  // afterwards.
  engine.Frame(kDt);
  engine.Frame(kDt);
  ASSERT_FALSE(engine.log().lines().empty());
  EXPECT_EQ(engine.log().lines().back(), "Timed sequence failed: boom");
}

// An operation run by name that throws ends that call only: the frame, the other calls and the
// next repeat go on, and the failure is one log line (or, for a call made at once, the reason).
TEST_F(TimedCalls, AFailingCallByNameIsLoggedAndTheRestGoOn) {
  // Hooks are keyed by object and operation name, so only A's Hit throws and B's is untouched.
  hooks()["A.Hit"] = [](CoreProbe&) { throw std::runtime_error("boom"); };
  a->InvokeRepeating("Hit", 0, 0.05f);
  b->Invoke("Hit", 0);
  RunUntil([] { return false; }, 7);  // due at 0, 0.05 and 0.1
  EXPECT_EQ(b->hits, 1);
  EXPECT_TRUE(a->IsInvoking("Hit"));
  // Compares the whole log: 7 frames are 0.117 s, so the repeat due at 0.15 s has not run, and b's
  // call has added no line.
  EXPECT_EQ(engine.log().lines(), (std::vector<std::string>(3, "Delayed call CoreProbe.Hit failed: boom")));

  std::string error;
  EXPECT_FALSE(engine.CallOperation(a->gameObject(), "CoreProbe.Hit", Json(), &error));
  EXPECT_EQ(error, "CoreProbe.Hit failed: boom");
}

TEST_F(TimedCalls, CancelInvokeByNameOrAll) {
  struct Case {
    const char* name;
    std::function<void(CoreProbe&)> cancel;
    int hits, adds;
  };
  // Hit repeats at 0.1, 0.2, 0.3, 0.4 and 0.5 s, five calls in the 31 frames (0.517 s) run below.
  // Add is due once at 0.1 s.
  const Case cases[] = {
      {"all", [](CoreProbe& p) { p.CancelInvoke(); }, 0, 0},
      {"by name", [](CoreProbe& p) { p.CancelInvoke("Hit"); }, 0, 1},
      {"other name", [](CoreProbe& p) { p.CancelInvoke("Add"); }, 5, 0},
      {"none", [](CoreProbe&) {}, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProbes();
    // A new engine for each case starts with its own clock and no pending calls; the fixture's
    // engine runs no frames meanwhile.
    Engine e;
    Load(e, R"({"objects": [{"name": "A", "components": {"CoreProbe": {"logFrame": false}}}]})");
    CoreProbe* p = e.FindActiveByName("A")->GetComponent<CoreProbe>();
    p->InvokeRepeating("Hit", 0.1f, 0.1f);
    p->Invoke("Add", 0.1f);  // takes an argument: called with its zero value
    e.Frame(kDt);
    // Only one frame (0.017 s) has passed, so both calls are still pending and a cancelled one
    // must never run.
    c.cancel(*p);
    for (int i = 0; i < 30; i++) e.Frame(kDt);  // 0.5 s
    EXPECT_EQ(p->hits, c.hits);
    EXPECT_EQ(Only(Take(), "Add").size(), static_cast<size_t>(c.adds));
    EXPECT_EQ(p->count, 0);
    EXPECT_EQ(p->IsInvoking("Hit"), c.hits > 0);
  }
}

TEST_F(TimedCalls, ARepeatingCallCanCancelItselfAndAnUnknownOperationIsLogged) {
  // The probe counts a hit before it runs the hook, so the second call sees 2 and cancels from
  // inside itself. Without that, 30 frames would give about ten hits.
  hooks()["A.Hit"] = [](CoreProbe& p) {
    if (p.hits == 2) p.CancelInvoke("Hit");
  };
  a->InvokeRepeating("Hit", 0, 0.05f);
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(a->hits, 2);
  // An unknown name is turned down at the Invoke itself: nothing becomes pending, and the log line
  // is there without another frame.
  a->Invoke("NoSuchOperation", 0);
  EXPECT_FALSE(a->IsInvoking("NoSuchOperation"));
  ASSERT_FALSE(engine.log().lines().empty());
  EXPECT_NE(engine.log().lines().back().find("NoSuchOperation"), std::string::npos);
}

TEST_F(TimedCalls, ADelayedCallMadeInsideADelayedCallWaitsItsOwnDelay) {
  hooks()["A.Hit"] = [](CoreProbe& p) {
    if (p.hits == 1) p.Invoke("Hit", 0.5f);
  };
  a->Invoke("Hit", 0);
  engine.Frame(kDt);
  EXPECT_EQ(a->hits, 1);
  // 26 frames in all are 0.433 s, short of the inner 0.5 s delay; the ten after them bring it to
  // 0.6 s, so the second hit falls in that stretch.
  for (int i = 0; i < 25; i++) engine.Frame(kDt);
  EXPECT_EQ(a->hits, 1);
  for (int i = 0; i < 10; i++) engine.Frame(kDt);
  EXPECT_EQ(a->hits, 2);
}

}  // namespace
}  // namespace fc::coretest

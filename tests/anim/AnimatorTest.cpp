/*
 * Checks the animator's parameters, states and transitions, and the timeline player's clock, by
 * loading a small scene and stepping the engine at 1/60 s a frame. An Anim gives a test both
 * components to call directly; the test then advances whole frames, since transitions are taken
 * and time passes while frames run. Times below are therefore frame counts over 60.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

// `fields` is JSON text pasted in as the Animator's fields, so a test can bring its own
// transitions or default state. The raw pointers lead into the scene held by `engine` and must not
// outlive it.
struct Anim {
  Engine engine;
  Animator* animator = nullptr;
  TimelinePlayer* timeline = nullptr;
  explicit Anim(const std::string& fields = "{}") {
    engine.LoadSceneNow(Json::parse(R"({"name": "A", "objects": [{"name": "Girl1", "components": {"Animator": )" +
                                    fields + R"(, "TimelinePlayer": {"duration": 0.5}}}]})"),
                        "test");
    animator = engine.FindActiveByName("Girl1")->GetComponent<Animator>();
    timeline = engine.FindActiveByName("Girl1")->GetComponent<TimelinePlayer>();
  }
  void frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
};

TEST(Animator, StringToHashIsAStableHashOfTheFullPath) {
  // Expected values from 0x80000000 up do not fit an int and come out negative after the cast:
  // 2166136261 becomes -2128831035.
  EXPECT_EQ(StringToHash(""), static_cast<int>(2166136261u));
  EXPECT_EQ(StringToHash("a"), static_cast<int>(0xe40c292cu));  // FNV-1a
  EXPECT_EQ(StringToHash("Base Layer.Attack_1"), static_cast<int>(0x59ddf661u));
  EXPECT_EQ(StringToHash("Base Layer.Idle"), static_cast<int>(0xcd25fd1fu));
}

TEST(Animator, KeepsItsParameters) {
  Anim a;
  a.animator->SetBool("run", true);
  a.animator->SetFloat("speed", 2.5f);
  a.animator->SetInteger("item", 3);
  EXPECT_TRUE(a.animator->GetBool("run"));
  // A parameter that was never set reads as false.
  EXPECT_FALSE(a.animator->GetBool("is_in_air"));
  EXPECT_FLOAT_EQ(a.animator->GetFloat("speed"), 2.5f);
  EXPECT_EQ(a.animator->GetInteger("item"), 3);
  a.animator->SetTrigger("tr_talk");
  EXPECT_TRUE(a.animator->IsTriggerSet("tr_talk"));
  a.animator->ResetTrigger("tr_talk");
  EXPECT_FALSE(a.animator->IsTriggerSet("tr_talk"));
  a.animator->SetTrigger("death");
  // Fired triggers are a history: tr_talk stays in it although it was reset, while parameters()
  // below no longer lists it.
  EXPECT_EQ(a.animator->firedTriggers(), (std::vector<std::string>{"tr_talk", "death"}));
  EXPECT_EQ(a.animator->parameters(),
            (std::vector<std::string>{"death=trigger", "run=true", "speed=2.5", "item=3"}));
  a.frames(3);
  EXPECT_TRUE(a.animator->IsTriggerSet("death"));  // no transition used it
}

TEST(Animator, StartsInItsDefaultStateAndPlayMovesIt) {
  Anim a;
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Idle");
  EXPECT_EQ(a.animator->currentStateHash(), StringToHash("Base Layer.Idle"));
  // The short name is enough here; the state is reported with its layer in front.
  a.animator->Play("Attack_1");
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Attack_1");
  EXPECT_EQ(a.animator->currentStateHash(0), StringToHash("Base Layer.Attack_1"));
}

TEST(Animator, ATriggerMovesTheStateThroughATransitionAndIsUsedUp) {
  // Three forms are used: on a trigger, after a time in the state (@0.5), and from whatever state
  // is current (*).
  Anim a(R"({"transitions": ["Idle>Attack_1:attack_1", "Attack_1>Idle:@0.5", "*>Dead:death"]})");
  const int attack = StringToHash("Base Layer.Attack_1");
  a.frames(1);
  EXPECT_NE(a.animator->currentStateHash(), attack);
  a.animator->SetTrigger("attack_1");
  a.frames(1);
  EXPECT_EQ(a.animator->currentStateHash(), attack);
  EXPECT_FALSE(a.animator->IsTriggerSet("attack_1"));
  a.frames(28);  // 0.47 s in the state
  EXPECT_EQ(a.animator->currentStateHash(), attack);
  // Now 31 frames after entering, 0.517 s, so the 0.5 s have passed.
  a.frames(3);
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Idle");
  a.animator->SetTrigger("death");
  a.frames(1);
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Dead");
  a.animator->SetTrigger("death");
  a.frames(1);  // "*" does not lead from a state into itself
  EXPECT_TRUE(a.animator->IsTriggerSet("death"));
}

TEST(Animator, BoolConditionsHoldWhileTrueOrFalse) {
  Anim a(R"({"transitions": ["Closed>Open:open", "Open>Closed:!open"], "defaultState": "Base Layer.Closed"})");
  a.frames(1);
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Closed");
  a.animator->SetBool("open", true);
  a.frames(1);
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Open");
  // A bool is not used up as a trigger is: it stays true, and the only way out of Open needs it
  // false.
  a.frames(5);
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Open");
  a.animator->SetBool("open", false);
  a.frames(1);
  EXPECT_EQ(a.animator->currentState(), "Base Layer.Closed");
}

TEST(Animator, AMalformedTransitionWritesALogLine) {
  Anim a(R"({"transitions": ["Idle-Run"]})");
  a.frames(2);
  // Two frames ran, yet the line is there once.
  EXPECT_EQ(a.engine.log().lines(), (std::vector<std::string>{"Animator transition \"Idle-Run\" is not From>To[:condition]"}));
}

TEST(Animator, TriggersAreOperationsForControls) {
  Anim a;
  EXPECT_TRUE(a.engine.CallOperation(*a.engine.FindActiveByName("Girl1"), "Animator.SetTrigger", Json("open")));
  EXPECT_TRUE(a.animator->IsTriggerSet("open"));
}

TEST(TimelinePlayer, PlaysForItsDurationAndStopsByItself) {
  Anim a;
  EXPECT_FALSE(a.timeline->playing());
  a.timeline->Play();
  EXPECT_TRUE(a.timeline->playing());
  a.frames(15);
  EXPECT_NEAR(a.timeline->elapsed(), 0.25, 1e-4);
  EXPECT_TRUE(a.timeline->playing());
  // 31 frames make 0.517 s; elapsed is held at the duration, so it can be compared exactly.
  a.frames(16);
  EXPECT_FALSE(a.timeline->playing());
  EXPECT_DOUBLE_EQ(a.timeline->elapsed(), 0.5);
  a.timeline->Play();
  a.frames(3);
  a.timeline->Stop();
  EXPECT_FALSE(a.timeline->playing());
  EXPECT_DOUBLE_EQ(a.timeline->elapsed(), 0);
}

TEST(TimelinePlayer, RunsOnGameTime) {
  Anim a;
  a.engine.time().timeScale = 0.5f;
  a.timeline->Play();
  a.frames(30);
  // 30 frames are 0.5 s unscaled and half that at scale 0.5; on unscaled time the player would
  // have reached its end.
  EXPECT_NEAR(a.timeline->elapsed(), 0.25, 1e-4);
}

TEST(TimelinePlayer, PlayOnAwakeStartsBeforeTheFirstFrame) {
  Engine engine;
  engine.LoadSceneNow(Json::parse(R"({"name": "T", "objects": [{"name": "Cam", "components": {"TimelinePlayer": {"duration": 2, "playOnAwake": true}}}]})"),
                      "test");
  engine.Frame(kFrame);
  EXPECT_TRUE(engine.FindActiveByName("Cam")->GetComponent<TimelinePlayer>()->playing());
}

}  // namespace
}  // namespace fc

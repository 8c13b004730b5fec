// Modules are called at each phase of the frame in their fixed order (ModuleOrder), whichever was
// made first. Two probe modules borrow places no engine module takes in these tests.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fc {
namespace {

using Log = std::vector<std::string>;

// The place is a template argument, so each place gives a distinct type with its own kOrder, and
// one body serves for both probes.
template <ModuleOrder Place>
struct PhaseProbe : EngineModule {
  static constexpr ModuleOrder kOrder = Place;
  explicit PhaseProbe(Engine& engine) : EngineModule(engine) {}
  // Must be set before the first frame, since the phase callbacks use it unchecked.
  Log* log = nullptr;
  std::string name;
  void OnInput() override { log->push_back(name + ".Input"); }
  void OnFixedStep(float) override { log->push_back(name + ".FixedStep"); }
  void OnRender() override { log->push_back(name + ".Render"); }
  void OnEndOfFrame() override { log->push_back(name + ".EndOfFrame"); }
};
using Early = PhaseProbe<ModuleOrder::InputRecorder>;
using Late = PhaseProbe<ModuleOrder::LoadingScreen>;

TEST(ModuleOrder, EveryPhaseCallsTheModulesInTheirOrderWhicheverWasMadeFirst) {
  // Both rounds expect the same list. If modules were called in the order they were made, the
  // first round would log "Late.Input" before "Early.Input".
  for (bool lateFirst : {true, false}) {
    Engine engine;
    Log log;
    auto make = [&](auto& probe, const char* name) {
      probe.log = &log;
      probe.name = name;
    };
    if (lateFirst) make(engine.module<Late>(), "Late");
    make(engine.module<Early>(), "Early");
    if (!lateFirst) make(engine.module<Late>(), "Late");
    // The step is as long as the frame, to match the single FixedStep per module in the expected
    // list. A step of half that length would call for two.
    engine.time().fixedDeltaTime = 1.0f / 60;
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"Early.Input", "Late.Input", "Early.FixedStep", "Late.FixedStep", "Early.Render", "Late.Render",
                        "Early.EndOfFrame", "Late.EndOfFrame"}))
        << (lateFirst ? "the later one made first" : "the earlier one made first");
  }
}

struct OtherInTheSamePlace : EngineModule {
  static constexpr ModuleOrder kOrder = ModuleOrder::InputRecorder;
  explicit OtherInTheSamePlace(Engine& engine) : EngineModule(engine) {}
};

// A place belongs to one type: asking for Early again returns the module already there, while
// another type with the same kOrder throws.
TEST(ModuleOrder, TwoKindsOfModuleCannotShareAPlace) {
  Engine engine;
  engine.module<Early>();
  EXPECT_THROW(engine.module<OtherInTheSamePlace>(), std::logic_error);
  EXPECT_EQ(&engine.module<Early>(), engine.findModule<Early>());  // the first keeps its place
}

}  // namespace
}  // namespace fc

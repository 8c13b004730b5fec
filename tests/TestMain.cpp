// The main of both test programs: the register lists of the libraries the program links, and the
// test components that fixtures of several test folders share; then every test.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/physics/PhysicsTestUtil.h"
#include "tests/script/ScriptTarget.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/ui/PointerProbe.h"
#ifdef FARECITY_GAME_TESTS
#include "game/GameTypes.h"
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  fc::RegisterEngineTypes();
#ifdef FARECITY_GAME_TESTS
  fc::RegisterGameTypes();
#endif
  fc::RegisterComponents<fc::coretest::CoreProbe, fc::coretest::CoreMarker, fc::coretest::CoreProbeChild,
                         fc::IoPointerProbe, fc::physics_test::PhysicsTriggerLog, fc::IoScriptTarget,
                         fc::storetest::StoreTestCounter>();
  return RUN_ALL_TESTS();
}

// Doors and hoods: each call toggles, firing "open" then "close" on the animator found on the
// door or an ancestor; without one the state still toggles.
#include "engine/anim/Animator.h"
#include "game/character/DoorScript.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

class DoorScriptTest : public GameTest {};

TEST_F(DoorScriptTest, EachCallTogglesAndFiresItsTrigger) {
  struct Case {
    const char* what;
    const char* scene;
    const char* animated;  // the object whose animator plays, or none
  };
  for (const Case& c : {Case{"an animated door", R"([{"name": "Door", "components": {"Animator": {}, "DoorScript": {}}}])", "Door"},
                        Case{"a hood on an animated car",
                             R"([{"name": "Car", "components": {"Animator": {}}, "children": [{"name": "Door", "components": {"DoorScript": {}}}]}])",
                             "Car"},
                        Case{"no animator", R"([{"name": "Door", "components": {"DoorScript": {}}}])", nullptr}}) {
    SCOPED_TRACE(c.what);
    Load(std::string(R"({"name": "Doors", "objects": )") + c.scene + "}");
    Frames(1);
    GameObject* door = Object("Door");
    if (!door) door = Object("Car/Door");
    auto* script = door->GetComponent<DoorScript>();
    Animator* anim = c.animated ? Object(c.animated)->GetComponent<Animator>() : nullptr;
    EXPECT_EQ(script->anim.get(), anim);
    script->OpenClose();
    EXPECT_TRUE(script->IsOpen());
    if (anim) EXPECT_TRUE(anim->IsTriggerSet("open"));
    if (anim) EXPECT_FALSE(anim->IsTriggerSet("close"));
    script->OpenClose();
    EXPECT_FALSE(script->IsOpen());
    if (anim) EXPECT_TRUE(anim->IsTriggerSet("close"));
  }
}

}  // namespace
}  // namespace fc::gametest

// While a cutscene passes the night (the club, sleeping at home) no button of the scene can be
// pressed or seen under the veil; when it ends the same buttons are back where they were.
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

struct Cutscene {
  const char* scene;
  const char* screen;  // the CutsceneScreen's object
};
constexpr Cutscene kCutscenes[] = {
    {"GameScene", "Canvas/ClubScreen"},
    {"WorkScene", "Canvas/ClubScreen"},
    {"HouseScene", "Canvas/SleepScreen"},
};

class CutsceneControlsTest : public GameTest, public ::testing::WithParamInterface<Cutscene> {
 protected:
  // The buttons a tap at their middle would press now.
  std::vector<GameObject*> PressableButtons() {
    std::vector<GameObject*> pressable;
    const PointerRouter& router = PointerRouter::Of(engine);
    engine.ForEachObjectOfType<Button>([&](const Button& button) {
      GameObject& o = button.gameObject();
      const RectTransform* rect = o.GetComponent<RectTransform>();
      if (o.activeInHierarchy() && rect && router.ControlAt(rect->screenRect().center()) == &o) pressable.push_back(&o);
    });
    std::sort(pressable.begin(), pressable.end());
    return pressable;
  }
};

TEST_P(CutsceneControlsTest, NoButtonIsPressableUntilItEnds) {
  const Cutscene& cutscene = GetParam();
  const std::string file = DataPath(std::string("scenes/") + cutscene.scene + ".json");
  engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
  Run(7);  // past the opening shot at work
  const std::vector<GameObject*> before = PressableButtons();
  ASSERT_FALSE(before.empty());

  Object(cutscene.screen)->SetActive(true);
  Frames(1);
  for (GameObject* o : PressableButtons()) ADD_FAILURE() << o->name() << " is pressable during the cutscene";
  for (GameObject* o : before) EXPECT_FALSE(o->activeInHierarchy()) << o->name() << " shows during the cutscene";

  Object(cutscene.screen)->SetActive(false);
  Frames(1);
  EXPECT_EQ(PressableButtons(), before);
}

INSTANTIATE_TEST_SUITE_P(Cutscenes, CutsceneControlsTest, ::testing::ValuesIn(kCutscenes),
                         [](const ::testing::TestParamInfo<Cutscene>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace fc::gametest

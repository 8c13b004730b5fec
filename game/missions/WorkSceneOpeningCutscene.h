// The work scene's opening: each time this component is enabled, openingCutCam shows and its
// timeline plays for cutsceneTime seconds.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class WorkSceneOpeningCutscene : public Component {
  FC_COMPONENT(WorkSceneOpeningCutscene, Component)
 public:
  float cutsceneTime = 0;        // seconds the opening lasts
  Ref<GameObject> openingCutCam;  // carries a TimelinePlayer

  void OnEnable() override;

 private:
  Task OpenCutscene();
};

}  // namespace fc

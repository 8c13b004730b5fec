// The starting cutscene: each time this component is enabled, its camera shows for 24 seconds.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class CutsceneManager : public Component {
  FC_COMPONENT(CutsceneManager, Component)
 public:
  static constexpr float kStartingCutsceneSeconds = 24;
  Ref<GameObject> startingCutsceneCamera;

  void OnEnable() override;

 private:
  Task StartingCutscene();
};

}  // namespace fc

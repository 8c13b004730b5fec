// The intro: after its full length, or at once on the skip button, it leads to the main menu,
// or to the privacy scene on a first launch (no "MusicVolume" yet: the set-up has never run).
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fc {

class SkipWithoutClick : public Component {
  FC_COMPONENT(SkipWithoutClick, Component)
 public:
  static constexpr float kIntroSeconds = 30.4f;
  void Start() override;
  // Bound to the intro's skip button.
  void ChangeSceneButton();

 private:
  Task ChangeScene();
  void LoadNextScene();
  std::string sceneName;  // not read by any operation
};

}  // namespace fc

// The logo screen: moves on to the main menu by itself.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class LogoScene : public Component {
  FC_COMPONENT(LogoScene, Component)
 public:
  static constexpr float kShowSeconds = 2.6f;
  void Start() override;

 private:
  Task LoadScene();
};

}  // namespace fc

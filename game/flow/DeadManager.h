// The death screen: once hunger or sanity has run out it shows its panel and all but stops game
// time; its two buttons erase every saved value and start again, in the same scene or at the
// main menu.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class DeadManager : public Component {
  FC_COMPONENT(DeadManager, Component)
 public:
  // Not 0: frames and the panel's buttons keep working while the meters and sequences stand still.
  static constexpr float kDeadTimeScale = 0.0001f;

  void Update() override;
  void OnDestroy() override;
  // Bound to the death screen's two buttons.
  void RestartButton();
  void MainMenuButton();

 private:
  void Die();
  void EraseAndLeave(const std::string& scene);

  Ref<GameObject> deadPanel;
  Ref<AudioSource> clickSound;
  bool isDead = false;
};

}  // namespace fc

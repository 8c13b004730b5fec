// The options panel: the music volume, the quality level and the look speed, all saved. The set-up object
// applies a new volume to the music on its next frame; a new quality level changes the picture
// at once, and the set-up object applies the saved one again at every start-up.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace fc {

class OptionsManager : public Component {
  FC_COMPONENT(OptionsManager, Component)
 public:
  Ref<Slider> musicSlider;          // music volume
  Ref<Dropdown> graphicsDropdown;   // quality level: the selected entry's position is the level
  Ref<Slider> lookSlider;           // look speed, in doublings (-2..2; 0 is the scene's own)

  void Start() override;
  // Bound to the slider's value change.
  void ChangeMusicVolume();
  // Bound to the list's value change, with the index of the selected entry.
  void ChangeGraphics(int index);
  // Bound to the look slider's value change.
  void ChangeLookSensitivity();
};

}  // namespace fc

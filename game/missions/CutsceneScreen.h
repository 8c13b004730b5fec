// What the screen shows while a cutscene passes time (sleeping, a night at the club): a dark
// veil fades in over fadeSeconds, a caption and a clock that runs from fromHour to toHour over
// `seconds`, the looping sound on this object, and the controls (hide) out of the way.
// It runs while its object is active: the cutscene shows the object and hides it at the end,
// when the hidden controls come back.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace fc {

class CutsceneScreen : public Component {
  FC_COMPONENT(CutsceneScreen, Component)
 public:
  Ref<Image> veil;                   // full screen, its colour's alpha faded from 0 to `darkness`
  float darkness = 0.75f;
  float fadeSeconds = 1;
  Ref<Text> clock;                   // "23:00" running to "07:00"
  float fromHour = 23, toHour = 7;   // hours of the day; the clock passes midnight when to < from
  float seconds = 21;                // how long the clock takes
  std::vector<Ref<GameObject>> hide;  // the controls, hidden while it shows

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // "HH:MM" of an hour of the day (wrapped into 0..24).
  static std::string ClockText(float hour);

 private:
  void Show(float elapsed);
  float elapsed_ = 0;
  std::vector<Ref<GameObject>> hidden_;  // those it hid, to show again
};

}  // namespace fc

// A lit window or a street lamp: the MeshRenderer of its object glows with `emission` while the
// day-night cycle says it is night, and gives no light of its own by day. The cycle switches
// every one that is shown when night falls or day breaks; one shown later takes the state of
// the cycle of its scene (none: it stays dark).
#pragma once
#include "engine/core/Component.h"

namespace fc {

class NightLight : public Component {
  FC_COMPONENT(NightLight, Component)
 public:
  Color emission{1, 0.85f, 0.55f, 1};

  void OnEnable() override;
  void Switch(bool night);
};

}  // namespace fc

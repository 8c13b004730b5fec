// On each driveable car: its index, which is also its place in CarLoader's list of templates.
// The commute zone reads it from a wheel of the car upwards through its parents.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class NewCarData : public Component {
  FC_COMPONENT(NewCarData, Component)
 public:
  int carIndex = 0;
};

}  // namespace fc

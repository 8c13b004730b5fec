// On every pickup spot of the taxi job: keeps at most one spot alive. The first spot registers
// as `instance`; a spot made while the registered one still exists removes itself at once.
// The city's home and shop buttons empty `instance` when the player leaves the scene.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class ParkHereChecker : public Component {
  FC_COMPONENT(ParkHereChecker, Component)
 public:
  // The registered spot's checker; none at process start. A destroyed one reads as none.
  static Ref<ParkHereChecker> instance;

  void Awake() override { IController(); }

 private:
  // The registration step, run when the component is created.
  void IController();
};

}  // namespace fc

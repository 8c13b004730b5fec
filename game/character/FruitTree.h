// A tree that grows food: a new fruit (a copy of the template) drops at its foot GrowSeconds
// after the last one was taken, so the camp's character can always find something to eat.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class FruitTree : public Component {
  FC_COMPONENT(FruitTree, Component)
 public:
  TemplateRef fruit;                  // the fruit to drop
  Vec3 dropOffset{0.9f, 0.2f, 0.9f};  // from the tree's position, metres
  float GrowSeconds = 20;             // from the fruit's taking to the next one

  void Start() override;
  void Update() override;

 private:
  void Grow();
  Ref<GameObject> current_;  // the fruit lying at its foot, until it is taken (or eaten)
  float growing_ = 0;        // seconds since the last fruit was taken
};

}  // namespace fc

// The look of a pedestrian: a figure of primitives (body, head, two arms, two legs) built on its
// object when it is created, whose arms and legs swing as it walks, at the pace of the
// navigation-mesh agent that moves it. The object's position is the figure's feet.
//
// Depends on engine/core, engine/nav, engine/render (MeshRenderer).
#pragma once
#include "engine/core/Component.h"

namespace fc {

class NavMeshAgent;

class PedestrianFigure : public Component {
  FC_COMPONENT(PedestrianFigure, Component)
 public:
  // Tunables: set by the scene.
  Color shirtColor{0.2f, 0.45f, 0.8f, 1};
  Color trousersColor{0.2f, 0.2f, 0.25f, 1};
  Color skinColor{0.9f, 0.72f, 0.58f, 1};
  float swingAngle = 35;     // degrees either way, at walking pace
  float strideLength = 1.4f;  // metres walked in one whole swing

  void Awake() override;
  void Update() override;

 private:
  Transform* limb(const char* name, Vec3 pivot, Vec3 size, Color color);
  Ref<NavMeshAgent> agent_;
  Transform* leftArm_ = nullptr;
  Transform* rightArm_ = nullptr;
  Transform* leftLeg_ = nullptr;
  Transform* rightLeg_ = nullptr;
  float phase_ = 0;  // radians
};

}  // namespace fc

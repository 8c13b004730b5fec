/*
 * Builds a person out of primitive meshes and swings the limbs to match how fast its NavMeshAgent
 * moves. Awake creates the parts as child objects and keeps the four limb joints; Update turns
 * those joints without checking them, so Awake must have run first.
 */
#include "game/missions/PedestrianFigure.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/MeshRenderer.h"

namespace fc {

void PedestrianFigure::Bind(ClassBuilder<PedestrianFigure>& c) {
  c.field("shirtColor", &PedestrianFigure::shirtColor)
      .field("trousersColor", &PedestrianFigure::trousersColor)
      .field("skinColor", &PedestrianFigure::skinColor)
      .field("swingAngle", &PedestrianFigure::swingAngle)
      .field("strideLength", &PedestrianFigure::strideLength);
}

namespace {
GameObject* Part(Engine& engine, const char* name, Transform& parent, PrimitiveMesh mesh, Vec3 position, Vec3 scale,
                 Color color) {
  GameObject* o = engine.CreateObject(name, &parent);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalScale(scale);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(PrimitiveMeshName(mesh));
  r->color = color;
  return o;
}
}  // namespace

// A limb turns about its pivot (shoulder or hip); its mesh hangs below it.
Transform* PedestrianFigure::limb(const char* name, Vec3 pivot, Vec3 size, Color color) {
  GameObject* joint = engine().CreateObject(name, &transform());
  joint->transform().SetLocalPosition(pivot);
  // Lowering the cube by half its height puts its top at the pivot: an arm 0.62 high is centred at
  // -0.31.
  Part(engine(), "Mesh", joint->transform(), PrimitiveMesh::Cube, {0, -size.y / 2, 0}, size, color);
  return &joint->transform();
}

void PedestrianFigure::Awake() {
  agent_ = GetComponent<NavMeshAgent>();
  Part(engine(), "Body", transform(), PrimitiveMesh::Capsule, {0, 1.15f, 0}, {0.42f, 0.33f, 0.28f}, shirtColor);
  Part(engine(), "Head", transform(), PrimitiveMesh::Sphere, {0, 1.66f, 0}, {0.26f, 0.28f, 0.26f}, skinColor);
  leftArm_ = limb("LeftArm", {-0.27f, 1.42f, 0}, {0.1f, 0.62f, 0.1f}, shirtColor);
  rightArm_ = limb("RightArm", {0.27f, 1.42f, 0}, {0.1f, 0.62f, 0.1f}, shirtColor);
  // The hip height equals the leg's length, 0.86, so the feet end at the object's origin.
  leftLeg_ = limb("LeftLeg", {-0.1f, 0.86f, 0}, {0.14f, 0.86f, 0.14f}, trousersColor);
  rightLeg_ = limb("RightLeg", {0.1f, 0.86f, 0}, {0.14f, 0.86f, 0.14f}, trousersColor);
}

void PedestrianFigure::Update() {
  const Vec3 v = agent_ ? agent_->velocity : Vec3{};
  // Vertical speed is left out, so only movement along the ground drives the stride.
  const float pace = std::sqrt(v.x * v.x + v.z * v.z);
  constexpr float kTwoPi = 6.2831853f;
  // The phase makes one full turn for each strideLength walked: with a stride of 1.5, walking 0.75
  // adds half a turn. The 0.1 floor prevents a division by zero, and fmod keeps the phase from
  // growing without limit.
  phase_ = std::fmod(phase_ + pace * time().deltaTime / std::max(strideLength, 0.1f) * kTwoPi, kTwoPi);
  // Full swing from a walking pace of 1 m/s; standing still, the limbs hang.
  const float swing = swingAngle * std::min(pace, 1.0f) * std::sin(phase_);
  // Each arm swings with the opposite leg, hence the alternating signs.
  leftArm_->SetLocalRotation(Quat::Euler(swing, 0, 0));
  rightArm_->SetLocalRotation(Quat::Euler(-swing, 0, 0));
  leftLeg_->SetLocalRotation(Quat::Euler(-swing, 0, 0));
  rightLeg_->SetLocalRotation(Quat::Euler(swing, 0, 0));
}

}  // namespace fc

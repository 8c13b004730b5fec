// Scene-building helpers for the physics tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace fc::physics_test {

constexpr float kStep = 0.02f;  // the fixed step; tests run one frame = one step

// An object with one collider whose fields are set before it joins the world.
template <class C, class Setup>
GameObject* Make(Engine& e, const std::string& name, Vec3 position, Setup setup, Vec3 euler = {}, int layer = 0,
                 Transform* parent = nullptr) {
  GameObject* o = e.CreateObject(name, parent);
  o->SetActive(false);
  o->setLayer(layer);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalEulerAngles(euler);
  C* c = o->AddComponent<C>();
  setup(*c);
  o->SetActive(true);
  return o;
}

inline GameObject* Box(Engine& e, const std::string& name, Vec3 position, Vec3 size, Vec3 euler = {},
                       bool trigger = false, int layer = 0) {
  return Make<BoxCollider>(e, name, position, [&](BoxCollider& b) {
    b.size = size;
    b.isTrigger = trigger;
  }, euler, layer);
}

// A floor whose top is at y = top.
inline GameObject* Floor(Engine& e, float top = 0, float half = 50) {
  return Box(e, "Floor", {0, top - 0.5f, 0}, {2 * half, 1, 2 * half});
}

struct MoverSize {
  float height = 2, radius = 0.5f, skin = 0.08f, slope = 45, step = 0.3f;
};

inline CharacterMover* Walker(Engine& e, Vec3 position, MoverSize s = {}, const std::string& name = "Walker") {
  GameObject* o = Make<CharacterMover>(e, name, position, [&](CharacterMover& m) {
    m.height = s.height;
    m.radius = s.radius;
    m.skinWidth = s.skin;
    m.slopeLimit = s.slope;
    m.stepOffset = s.step;
  });
  return o->GetComponent<CharacterMover>();
}

// Height of the mover's centre when it rests on ground at y = top.
inline float RestY(const CharacterMover& m, float top = 0) { return top + m.height / 2 + m.skinWidth; }

// The smallest signed distance between the mover's capsule and every other collider.
inline float Clearance(Engine& e, const CharacterMover& m) {
  auto& w = e.module<PhysicsWorld>().impl();
  w.Flush();
  auto* self = static_cast<physics::Body*>(m.body);
  float best = 1e9f;
  for (int i = 0; i < w.world.getNumCollisionObjects(); i++) {
    auto* b = physics::BodyOf(w.world.getCollisionObjectArray()[i]);
    if (!b || b == self || b->trigger) continue;
    int n = b->kind == physics::Kind::Rigid ? static_cast<int>(b->rigid->children.size()) : 1;
    for (int c = 0; c < n; c++) {
      btTransform t;
      const btConvexShape* s = physics::ChildShape(*b, c, t);
      if (s) best = std::min(best, physics::ConvexDistance(self->convex(), self->co->getWorldTransform(), s, t));
    }
  }
  return best;
}

// Counts trigger messages per object, and who they came from.
class PhysicsTriggerLog : public Component {
  FC_COMPONENT(PhysicsTriggerLog, Component)
 public:
  int enters = 0, exits = 0;
  std::vector<std::string> events;
  int inside() const { return enters - exits; }
  void OnTriggerEnter(Collider& other) override {
    enters++;
    events.push_back("enter " + other.gameObject().name());
  }
  void OnTriggerExit(Collider& other) override {
    exits++;
    events.push_back("exit " + other.gameObject().name());
  }
};

}  // namespace fc::physics_test

/*
 * The component side of a rigid body: enabling it joins the physics world, while disabling,
 * destroying or deleting it leaves. While it is joined, `body` points to the world's record; when
 * that is null there is nothing to act on. Calls that change motion first push the component's
 * fields to Bullet, give up unless the body is dynamic, and wake it at the end.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace fc {

using namespace physics;

void Rigidbody::Bind(ClassBuilder<Rigidbody>& c) {
  c.field("mass", &Rigidbody::mass).field("isKinematic", &Rigidbody::isKinematic).field("useGravity", &Rigidbody::useGravity);
}

Rigidbody::~Rigidbody() {
  if (body) static_cast<Body*>(body)->world->rigids.Leave(*this, true);
}

void Rigidbody::OnEnable() { engine().module<PhysicsWorld>().impl().rigids.Join(*this); }
void Rigidbody::OnDisable() {
  if (body) static_cast<Body*>(body)->world->rigids.Leave(*this, false);
}
void Rigidbody::OnDestroy() {
  if (body) static_cast<Body*>(body)->world->rigids.Leave(*this, false);
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* rb = RigidBodies::BulletBody(*this);
  return rb ? ToFc(rb->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
  if (!body) return;
  Body& b = *static_cast<Body*>(body);
  // The fields are public and may have been set since they were last applied, so they go in before
  // dynamic() is asked.
  b.world->rigids.ApplySettings(b);
  if (!b.dynamic()) return;
  btRigidBody* rb = b.bulletRigid();
  rb->setLinearVelocity(ToBt(v));
  rb->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!body) return;
  Body& b = *static_cast<Body*>(body);
  b.world->rigids.ApplySettings(b);
  if (!b.dynamic()) return;
  btRigidBody* rb = b.bulletRigid();
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: 10 on a mass of 2
    // applies 20.
    case ForceMode::Acceleration: rb->applyCentralForce(ToBt(force * std::max(mass, 1e-4f))); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force)); break;
  }
  rb->activate(true);
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (body) static_cast<Body*>(body)->world->rigids.ApplySettings(*static_cast<Body*>(body));
}

Rigidbody* AddRigidbody(GameObject& object) {
  if (Rigidbody* r = object.GetComponent<Rigidbody>()) return r;
  return object.AddComponent<Rigidbody>();
}

}  // namespace fc

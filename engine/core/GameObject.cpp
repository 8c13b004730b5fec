/*
 * Maintains the tree of transforms and the active state that follows it. Only local values are
 * stored: world getters work up through the parents on each call, and world setters convert into
 * the parent's space and end in the local setters. Those call markChanged, which carries the
 * change down to the descendants. Activation also runs downwards, through refreshActive, which
 * tells the engine of each object whose effective state flips.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace fc {

void Transform::markChanged() {
  if (watcher) watcher->TransformChanged(*this);
  hasChanged = true;
  // Goes down even where hasChanged is already up, since a watcher below must hear of each change.
  for (Transform* c : children_) c->markChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // A loop of parents would leave root() and the world getters without an end, so the new parent's
  // ancestors are searched for this transform.
  for (const Transform* t = parent; t; t = t->parent_)
    if (t == this) {
      owner_.engine().log().Write("Cannot put \"" + ObjectPath(&owner_) + "\" under its own child \"" +
                                  ObjectPath(&parent->owner_) + "\"");
      return;
    }
  // Read before the links change, as both go through parent_. A child at local (1,0,0) under a
  // plain parent at (10,0,0) gives (11,0,0), which becomes its local position once it has no
  // parent. Scale is not carried over.
  Vec3 p = position();
  Quat r = rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
  }
  // Needed even when the local values stay: a new parent alone moves the object in the world.
  markChanged();
  owner_.refreshActive(parent_ ? parent_->owner_.activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  // Takes one name per turn and never backtracks: of children with the same name, only the first
  // not being destroyed is searched. An empty part, as in "A/", looks for a child with an empty
  // name.
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_.name() == part && !c->owner_.destroying()) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  markChanged();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  markChanged();
}
void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
  localPosition_ = p;
  localRotation_ = q;
  markChanged();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  markChanged();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
Vec3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}
Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then turn, then move: with scale 2, yaw 90 and position (5,0,0), local (0,0,1) becomes
  // (0,0,2), (2,0,0), then (7,0,0).
  return position() + rotation() * Scale(lossyScale(), local);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 v = rotation().inverse() * (world - position());
  // An axis scaled to zero cannot be undone, so it yields 0 rather than a division by zero.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quat q) {
  // inverse() only negates x, y and z, which holds for unit quaternions; normalising keeps
  // rounding from building up.
  SetLocalRotation(parent_ ? (parent_->rotation().inverse() * q).normalized() : q);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  if (!parent_) {
    SetLocalPositionAndRotation(p, q);
    return;
  }
  SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), (parent_->rotation().inverse() * q).normalized());
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), alive_(std::make_shared<const int>(0)), name_(std::move(name)) {}

// Defined here, where Component is a complete type, as destroying the unique_ptrs requires.
GameObject::~GameObject() = default;

void GameObject::setTag(std::string t) {
  std::string old = std::exchange(tag_, std::move(t));
  if (tagListed_) engine_.Retagged(*this, old);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(transform_.parent() ? transform_.parent()->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    engine_.RefreshObject(*this);
  }
  // Children keep their own activeSelf_, so one switched off by its parent returns with it, while
  // one switched off itself stays off.
  for (Transform* child : transform_.children()) child->gameObject().refreshActive(activeInHierarchy_);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component& added = *c;
  c->object_ = this;
  // One past the last place rather than the count: places 0 and 2 give 3, where the count would
  // repeat 2.
  c->place_ = components_.empty() ? 0 : components_.back()->place_ + 1;
  components_.push_back(std::move(c));
  engine_.RefreshComponent(added);
  return &added;
}

}  // namespace fc

// Scene objects and their transforms.
// Depends on engine/core.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {

class Component;
class Engine;
class GameObject;
class Transform;

// Told of every change of a transform or of its parents (the physics world keeps its list of
// moved colliders with it, so unchanged objects cost nothing per step; it leaves hasChanged alone).
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  GameObject& gameObject() const { return owner_; }

  Transform* parent() const { return parent_; }
  // Keeps the world position and rotation unless worldPositionStays is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  std::span<Transform* const> children() const { return children_; }
  // A child by name, or a descendant by a path of names ("Bars_Panel/HealthBar"); inactive ones too.
  Transform* Find(const std::string& path) const;
  Transform* root();

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalPositionAndRotation(Vec3 p, Quat q);  // one change for both
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  // Turns about the object's own axes by Euler degrees.
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation((localRotation_ * Quat::Euler(eulerDegrees)).normalized()); }
  void Rotate(Vec3 axis, float degrees) { SetLocalRotation((localRotation_ * Quat::AngleAxis(degrees, axis)).normalized()); }

  // Raised by any change of this transform or of a parent; cleared by whoever syncs to it.
  bool hasChanged = true;
  // At most one per transform; told of every change (see TransformWatcher).
  TransformWatcher* watcher = nullptr;

 private:
  friend class GameObject;
  friend class Engine;
  void markChanged();
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  const AliveToken& aliveToken() const { return alive_; }
  const RefList& refList() const { return refs_; }  // the references to it (Ref)

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Destroy() has been called; the object goes at the end of the frame.
  bool destroying() const { return destroying_; }
  bool survivesSceneLoads() const { return survivesSceneLoads_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* AddComponent();
  Component* AddComponent(std::unique_ptr<Component> c);

 private:
  friend class Engine;
  friend class Transform;
  void refreshActive(bool parentActive);
  // What a frame reads of an object comes first, so that it takes two cache lines: its
  // components ask for the engine (and its time) and the transform at every turn, the physics
  // for the layer.
  Engine& engine_;
  Transform transform_;
  int layer_ = 0;
  bool activeSelf_ = true, activeInHierarchy_ = false, destroying_ = false, survivesSceneLoads_ = false;
  bool created_ = false;  // creation callbacks are due once it is first active
  uint64_t order_ = 0;    // its place among the scene's objects, given as the engine takes it in
  bool tagListed_ = false;  // in the engine's list of its tag: active in the scene
  AliveToken alive_;
  RefList refs_;
  std::string name_, tag_ = "Untagged";
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace fc

// The base of every behaviour: engine callbacks, timed sequences, delayed and repeating calls.
//
//   class Spinner : public Component {
//     FC_COMPONENT(Spinner, Component)
//    public:
//     float speed = 90;
//     void Update() override { transform().Rotate({0, speed * time().deltaTime, 0}); }
//   };
//   // Spinner.cpp
//   void Spinner::Bind(ClassBuilder<Spinner>& c) { c.field("speed", &Spinner::speed); }
//   // and one line in the list of its library, RegisterGameTypes (game/GameTypes.cpp):
//   RegisterComponents<..., Spinner, ...>();
// Depends on engine/core.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace fc {

class Collider;
struct Time;
class Random;

struct PointerEvent {
  int pointerId = -1;  // finger id (the mouse is one more finger), or -1 for scripted presses
  Vec2 position;       // pixels from the bottom-left corner
  Vec2 delta;
};

class Component {
 public:
  using Super = void;
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  static ClassInfo& StaticClass();
  virtual const ClassInfo& classInfo() const = 0;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Engine& engine() const { return object_->engine(); }
  // Made when something first asks for it: most components are only ever watched through
  // references.
  const AliveToken& aliveToken() const;
  const RefList& refList() const;  // the references to it (Ref)
  const std::string& name() const { return object_->name(); }
  const std::string& tag() const { return object_->tag(); }
  const Time& time() const;
  Random& random() const;
  void Log(const std::string& line) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }

  // Engine callbacks, in the order of a frame (see Engine.h).
  virtual void Awake() {}        // created (first time the object is active)
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}        // once, before its first frame
  virtual void FixedUpdate() {}  // every physics step
  virtual void Update() {}       // every frame
  virtual void LateUpdate() {}   // after all frame updates
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}

  // Runs the sequence up to its first wait at once; it ends with this component.
  CoroutineId StartCoroutine(Task task);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();
  // Calls the operation of that name after a delay (and then every `rate` seconds), in scaled time.
  void Invoke(const std::string& operation, float delay);
  void InvokeRepeating(const std::string& operation, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& operation);
  bool IsInvoking(const std::string& operation) const;

 private:
  friend class Engine;  // keeps the life-cycle flags below
  friend class GameObject;
  GameObject* object_ = nullptr;
  mutable AliveToken alive_;
  RefList refs_;
  uint32_t place_ = 0;  // its place on its object, which only grows: the order of finds by type
  // The life-cycle flags, one bit each.
  bool enabled_ : 1 = true, awoken_ : 1 = false, started_ : 1 = false, onEnableCalled_ : 1 = false, dead_ : 1 = false;
  // Gets the frame callbacks: enabled on an active object, and started. Kept by the engine.
  bool running_ : 1 = false;
  // In the engine's lists by class (ComponentsByType): enabled on an active object of the scene.
  bool live_ : 1 = false;
};

// Inside a component class: declares its class information and Bind(). The information is made
// the first time it is asked for; the scene loader finds the class by name once its library's
// list has asked (RegisterComponents).
#define FC_COMPONENT(T, BaseT) FC_COMPONENT_NAMED(T, BaseT, #T)
// The same, for a class whose scene files' name is not its C++ name.
#define FC_COMPONENT_NAMED(T, BaseT, Name)                                            \
 public:                                                                              \
  using Super = BaseT;                                                                \
  using Self = T;                                                                     \
  static ::fc::ClassInfo& StaticClass() {                                             \
    static ::fc::ClassInfo& info = ::fc::ClassRegistry::define<T>(Name);              \
    return info;                                                                      \
  }                                                                                   \
  const ::fc::ClassInfo& classInfo() const override { return StaticClass(); }         \
  static void Bind(::fc::ClassBuilder<T>& c);                                         \
                                                                                      \
 private:

// Registers the classes under their own names, for scene files and operations by name. Called
// from the register lists (RegisterEngineTypes, RegisterGameTypes) that main and the test mains
// call; registering a class again does nothing.
template <class... T>
void RegisterComponents() {
  (T::StaticClass(), ...);
}

template <class T>
ClassInfo& ClassRegistry::define(const char* name) {
  ClassInfo& info = add(name);
  if constexpr (!std::is_same_v<typename T::Super, Component>) {
    const ClassInfo& base = T::Super::StaticClass();
    info.base = &base;
    info.fields = base.fields;
    info.ops = base.ops;
  } else {
    info.base = &Component::StaticClass();
  }
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  info.size = sizeof(T);
  // A class that declares its own Update is called every frame; others cost nothing.
  info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()> || (info.base && info.base->hasUpdate);
  info.hasFixedUpdate =
      !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> || (info.base && info.base->hasFixedUpdate);
  info.hasLateUpdate =
      !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> || (info.base && info.base->hasLateUpdate);
  ClassBuilder<T> builder(info);
  T::Bind(builder);
  return info;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}
template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
}

template <class T>
Json FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::write(const Ref<T>& c) {
  return c ? Json(ObjectPath(&c->gameObject())) : Json(nullptr);
}
template <class T>
Ref<T> FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::read(const Json& j, RefResolver& r) {
  GameObject* o = ReadObjectRef(j, r);
  if (!o) return {};
  T* c = o->GetComponent<T>();
  if (!c) throw FieldError("object \"" + ObjectPath(o) + "\" has no " + T::StaticClass().name);
  return c;
}

}  // namespace fc

// The engine: objects, scenes, the frame loop and its modules.
//
// One frame, in this order (Engine::Frame):
//   1. the scene switch requested last frame: the new scene's objects are built
//   2. creation callbacks of new objects (Awake, OnEnable)
//   3. "before the first frame" callbacks (Start)
//   4. input (modules' OnInput: keys, input scripts, window events, then the pointers routed)
//   5. fixed steps, 0..n of fixedDeltaTime each: FixedUpdate, then modules' OnFixedStep
//      (the physics step and its trigger enter/leave messages)
//   6. frame update (Update)
//   7. timed sequences and delayed/repeating calls that are due
//   8. after-update (LateUpdate)
//   9. render (modules' OnRender)
//  10. end of frame: destroyed objects removed, the old scene unloaded if a switch was
//      requested, then modules' OnEndOfFrame (settings flushed, so writes made while the
//      scene unloads are kept with this frame); in the first frame of a new scene, the memory
//      its loading freed goes back to the system.
// At each of its phases (4, 5, 9, 10 and a scene's unloading) the engine calls the modules in
// one fixed order, ModuleOrder below, whichever was made first.
// Depends on engine/core.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentsByType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace fc {

class Engine;

// Each module names its place here (static constexpr ModuleOrder kOrder); a new module adds one.
enum class ModuleOrder {
  InputRecorder,      // --record's file: flushed at the end of the frame
  SettingsStore,      // the frame's settings: committed at the end of the frame
  Input,              // this frame's state: presses end with each fixed step, one-frame states with the frame
  DesktopControls,    // an input source: held direction keys push the joystick
  InputScriptPlayer,  // an input source: the script's lines that are due
  Window,             // an input source: the window's events; draws in the render phase
  PointerRouter,      // routes the pointers once, after every input source
  PhysicsWorld,       // the physics step and its trigger messages, after FixedUpdate
  AudioSystem,        // sounds that have ended
  Advertising,        // the game's services
  LoadingScreen,
  Count
};

// A part of the engine with a say in the frame (physics, input, store, services...).
class EngineModule {
 public:
  explicit EngineModule(Engine& engine) : engine_(engine) {}
  virtual ~EngineModule() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  virtual void OnSceneUnloaded() {}
  // Adds this module's part to the report's "services" object.
  virtual void Report(Json& /*services*/) const {}
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
};

class Engine final : public RefResolver {
 public:
  Engine();
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- scenes ---
  void RegisterScene(const std::string& name, const std::string& file);
  void RegisterScene(const std::string& name, Json scene);
  bool HasScene(const std::string& name) const;
  std::vector<std::string> registeredScenes() const;
  // Switches at the end of this frame. An unknown name writes a log line and changes nothing.
  void LoadScene(const std::string& name);
  // Builds a scene now, replacing the running one (used to start). Throws SceneError.
  void LoadSceneNow(const std::string& name);
  void LoadSceneNow(const Json& scene, const std::string& source);
  const std::string& sceneName() const { return sceneName_; }
  const std::vector<std::string>& scenesLoaded() const { return scenesLoaded_; }
  bool sceneSwitchPending() const { return !pendingScene_.empty(); }

  // --- objects ---
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  // Active objects only, like a player would see them, in the order they were made; kept in
  // lists by tag, as those by class are.
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  // The first active object of that name, or the active object at that path ("Canvas/Shop").
  GameObject* FindActiveByName(const std::string& nameOrPath) const;
  // The enabled components of class T (or derived from it) on active objects, in the scene's
  // order: objects as they were made, then each object's components in order. Kept in lists by
  // class (ComponentsByType), so a find costs what the class has, not what the scene has.
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  // The same, without a copy: visit(T&) for each. A visit that adds, enables or disables
  // components of the class may miss or repeat one; it should collect with FindObjectsOfType.
  template <class T, class Visit>
  void ForEachObjectOfType(Visit visit) const;
  // The same, for a class known at run time.
  template <class Visit>
  void ForEachComponentOfType(const ClassInfo& type, Visit visit) const;
  // Any object, inactive ones too, by its path from the scene root ("Canvas/OfferPanel").
  GameObject* FindByPath(const std::string& path) const;
  TemplateRef FindTemplate(const std::string& name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> rootObjects() const;

  // --- the frame ---
  void Frame(double unscaledDeltaTime);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  RenderSettings& renderSettings() { return renderSettings_; }
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Modules are made on first use and live as long as the engine; their place in the frame is
  // their kOrder, not when they were made.
  template <class T>
  T& module();
  template <class T>
  T* findModule() const;
  const std::vector<std::unique_ptr<EngineModule>>& modules() const { return modules_; }
  // Timed sequences and delayed calls (Component::StartCoroutine and Invoke use it).
  Scheduler& scheduler() { return scheduler_; }
  // Each phase's time and what was drawn (Profile.h).
  FrameProfile& profile() { return profile_; }
  const FrameProfile& profile() const { return profile_; }

  // --- the component life cycle ---
  // Brings a component's callbacks in line with its enabled flag and its object's activity:
  // Awake and OnEnable once it is enabled on an active object, OnDisable when it stops being
  // so. A component's setEnabled, its object's SetActive and AddComponent ask for it.
  void RefreshComponent(Component& c);
  // The same for every component of an object whose activity changed: all of them join or leave
  // the lists by class before the first callback, so that each callback finds them as they are.
  void RefreshObject(GameObject& o);
  // Moves an object from the list of its old tag to that of its new one (GameObject::setTag).
  void Retagged(GameObject& o, const std::string& oldTag);

  // --- calls by name ---
  // Runs "Component.Operation" on an object as a bound control would. False, with a reason, if it cannot.
  bool CallOperation(GameObject& object, const std::string& componentDotOperation, const Json& argument,
                     std::string* error = nullptr);
  // The component and operation CallOperation would run; none, with the reason, if there is none.
  struct Operation {
    Component* component = nullptr;
    const OpInfo* op = nullptr;
  };
  static Operation FindOperation(GameObject& object, const std::string& componentDotOperation,
                                 std::string* error = nullptr);
  enum class Pointer { Down, Up, Click, Enter, Exit, Drag };
  void SendPointer(GameObject& object, Pointer kind, const PointerEvent& event);
  void SendTriggerEnter(Component& receiver, Collider& other);
  void SendTriggerExit(Component& receiver, Collider& other);

 private:
  // References of scene files and templates (RefResolver).
  GameObject* findObject(const std::string& path) override { return FindByPath(path); }
  GameObject* findObjectNamed(const std::string& name) override;
  TemplateRef findTemplate(const std::string& name) override { return FindTemplate(name); }

  // Brings the component's place in the lists by class in line with its enabled flag and its
  // object's activity; leaveLists takes it out as it goes with its object.
  void updateLists(Component& c);
  void leaveLists(Component& c);
  void updateTagList(GameObject& o);
  void leaveTagList(GameObject& o);
  template <class T>
  static const ClassInfo& classOf();
  void runCreation(GameObject& object);
  void markCreated(GameObject& root);
  void createComponents(GameObject& root);
  void loadScene(const Json& scene, const std::string& source, const std::string& name);
  GameObject* adopt(BuiltObjects& objects);  // the first of them
  GameObject* copyTemplate(const TemplateRef& t);
  static void refreshRunning(Component& c);
  // The components a frame callback goes to, in the order they woke.
  struct CallList {
    std::vector<Component*> components;
    // Woken while the list's own pass runs: added once it is over, so that the pass walks
    // storage that stays where it is.
    std::vector<Component*> arrivals;
    bool inPass = false;
    void add(Component& c);
    void removeDead();
  };
  template <void (Component::*Callback)()>
  void dispatch(CallList& list);
  void awaken(Component& c);
  void runStarts();
  void removeDestroyed();
  void unloadScene();
  void destroyScene(bool keepSurvivors);  // the root objects and all below, with their callbacks

  Time time_;
  FrameProfile profile_;
  Random random_;
  Log log_;
  RenderSettings renderSettings_;
  bool quit_ = false, sceneLoaded_ = false;
  bool loadedThisFrame_ = false;  // a scene was loaded since the last end of frame
  double fixedAccumulator_ = 0;

  std::map<std::string, Json> sceneJson_;
  std::map<std::string, std::string> sceneFiles_;
  std::string sceneName_, pendingScene_;
  std::vector<std::string> scenesLoaded_;
  std::map<std::string, TemplateRef> templates_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t objectsMade_ = 0;  // the last object's place in the scene's order
  ComponentsByType live_;
  std::unordered_map<std::string, InSceneOrder<GameObject>> byTag_;  // active objects; a node map moves no list
  std::vector<Component*> startQueue_;
  CallList updateList_, fixedList_, lateList_;
  bool listsDirty_ = false;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;

  Scheduler scheduler_{time_, log_};

  std::vector<std::unique_ptr<EngineModule>> modules_;  // as made: the report's and destruction's order
  std::map<std::type_index, EngineModule*> moduleByType_;
  std::array<EngineModule*, static_cast<size_t>(ModuleOrder::Count)> moduleInOrder_{};
  // Calls every module in ModuleOrder. A module made meanwhile is called if its place is later.
  template <class Call>
  void forEachModule(Call call) {
    for (EngineModule* m : moduleInOrder_)
      if (m) call(*m);
  }
};

template <class T>
T& Engine::module() {
  auto it = moduleByType_.find(typeid(T));
  if (it != moduleByType_.end()) return static_cast<T&>(*it->second);
  EngineModule*& place = moduleInOrder_[static_cast<size_t>(T::kOrder)];
  if (place) throw std::logic_error("two kinds of module in one place of the frame");
  auto m = std::make_unique<T>(*this);
  T& ref = *m;
  moduleByType_[typeid(T)] = m.get();
  place = m.get();
  modules_.push_back(std::move(m));
  return ref;
}
template <class T>
T* Engine::findModule() const {
  auto it = moduleByType_.find(typeid(T));
  return it == moduleByType_.end() ? nullptr : static_cast<T*>(it->second);
}
// A class with its own class information: one without would find its base's components.
template <class T>
const ClassInfo& Engine::classOf() {
  static_assert(std::is_same_v<typename T::Self, T>, "declare the class with FC_COMPONENT to find it by type");
  return T::StaticClass();
}
template <class T>
T* Engine::FindObjectOfType() const {
  const auto& list = live_.Of(classOf<T>());
  return list.empty() ? nullptr : static_cast<T*>(list.front().item);
}
template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
  const auto& list = live_.Of(classOf<T>());
  std::vector<T*> out;
  out.reserve(list.size());
  for (const auto& e : list) out.push_back(static_cast<T*>(e.item));
  return out;
}
template <class T, class Visit>
void Engine::ForEachObjectOfType(Visit visit) const {
  const auto& list = live_.Of(classOf<T>());
  for (size_t i = 0; i < list.size(); i++) visit(*static_cast<T*>(list[i].item));
}
template <class Visit>
void Engine::ForEachComponentOfType(const ClassInfo& type, Visit visit) const {
  const auto& list = live_.Of(type);
  for (size_t i = 0; i < list.size(); i++) visit(*list[i].item);
}

}  // namespace fc

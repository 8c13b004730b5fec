#include "engine/core/Engine.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fc {

namespace {
constexpr double kTimeEpsilon = 1e-6;

// The scene file, the loader's work and the old scene leave megabytes freed in the middle of the
// heap, which malloc keeps resident; a phone has little memory to spare. Walks the heap once: a
// few milliseconds, in the first frame of a scene.
void ReturnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  // The scene goes as it does when another replaces it, objects kept across scenes with it, so
  // that every component gets OnDisable and OnDestroy in tree order while the objects, their
  // parents and the modules are still there. A destructor then finds nothing left to undo.
  // OnDestroy may make new objects; they go in the next pass, and a scene that keeps making
  // them is cut short after a few passes.
  constexpr int kMaxPasses = 8;
  sceneLoaded_ = false;
  for (int pass = 0; pass < kMaxPasses && !objects_.empty(); pass++) destroyScene(/*keepSurvivors=*/false);
  scheduler_.Clear();
  objects_.clear();
  modules_.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, const std::string& file) { sceneFiles_[name] = file; }
void Engine::RegisterScene(const std::string& name, Json scene) { sceneJson_[name] = std::move(scene); }
bool Engine::HasScene(const std::string& name) const {
  return sceneFiles_.count(name) > 0 || sceneJson_.count(name) > 0;
}
std::vector<std::string> Engine::registeredScenes() const {
  std::vector<std::string> names;
  for (const auto& [n, f] : sceneFiles_) names.push_back(n);
  for (const auto& [n, j] : sceneJson_)
    if (!sceneFiles_.count(n)) names.push_back(n);
  std::sort(names.begin(), names.end());
  return names;
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log_.Write("Scene \"" + name + "\" couldn't be loaded: no scene of that name");
    return;
  }
  pendingScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
  if (auto it = sceneJson_.find(name); it != sceneJson_.end()) {
    loadScene(it->second, name, name);
    return;
  }
  auto it = sceneFiles_.find(name);
  if (it == sceneFiles_.end()) throw SceneError("unknown scene \"" + name + "\"");
  Json scene = SceneLoader::ReadFile(it->second);
  loadScene(scene, it->second, name);
}

void Engine::LoadSceneNow(const Json& scene, const std::string& source) { loadScene(scene, source, ""); }

// `name` is the registered name; empty: the scene's "name", else its file name without extension.
void Engine::loadScene(const Json& scene, const std::string& source, const std::string& name) {
  unloadScene();
  // A fault leaves nothing behind: what was built is dropped before any callback ran.
  BuiltScene built;
  try {
    built = SceneLoader(*this).Read(scene, source, name);
  } catch (...) {
    templates_.clear();
    throw;
  }
  templates_ = std::move(built.templates);
  sceneName_ = built.name;
  renderSettings_ = built.environment;
  scenesLoaded_.push_back(sceneName_);
  sceneLoaded_ = true;
  std::vector<GameObject*> roots;
  for (const auto& o : built.objects)
    if (!o->transform().parent()) roots.push_back(o.get());
  adopt(built.objects);
  // Every object of the scene is active before the first Awake, so each can find any other.
  for (GameObject* root : roots) markCreated(*root);
  for (GameObject* root : roots) createComponents(*root);
  loadedThisFrame_ = true;
}

GameObject* Engine::adopt(BuiltObjects& objects) {
  if (objects.empty()) return nullptr;
  GameObject* first = objects.front().get();
  objects_.reserve(objects_.size() + objects.size());
  for (auto& o : objects) objects_.push_back(std::move(o));
  objects.clear();
  return first;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& o = *objects_.back();
  if (parent) o.transform().SetParent(parent, false);
  runCreation(o);
  return &o;
}

// Builds a copy of the template, fields set, no callback run yet. Logs and gives nullptr on a fault.
GameObject* Engine::copyTemplate(const TemplateRef& t) {
  if (!t) return nullptr;
  try {
    BuiltObjects copy = SceneLoader(*this).Copy(*t, "template " + t->name, *this);
    return adopt(copy);
  } catch (const SceneError& e) {
    log_.Write(std::string("Cannot copy template: ") + e.what());
    return nullptr;
  }
}

// Without a place, the copy keeps the template's own position and rotation, local to the parent.
GameObject* Engine::Instantiate(const TemplateRef& t, Transform* parent) {
  GameObject* root = copyTemplate(t);
  if (!root) return nullptr;
  if (parent) root->transform().SetParent(parent, false);
  runCreation(*root);
  return root;
}

GameObject* Engine::Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* root = copyTemplate(t);
  if (!root) return nullptr;
  if (parent) root->transform().SetParent(parent, false);
  root->transform().SetPositionAndRotation(position, rotation);
  runCreation(*root);
  return root;
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroying_ = true;
    for (Transform* c : o.transform().children()) mark(c->gameObject());
  };
  mark(*object);
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->dead_) return;
  componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object) object->transform().root()->gameObject().survivesSceneLoads_ = true;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

GameObject* Engine::FindActiveByName(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') != std::string::npos) {
    GameObject* o = FindByPath(nameOrPath);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
  return nullptr;
}

GameObject* Engine::findObjectNamed(const std::string& name) {
  for (const auto& o : objects_)
    if (o->name() == name && !o->destroying()) return o.get();
  return nullptr;
}

GameObject* Engine::FindByPath(const std::string& path) const {
  std::string p = path;
  if (!p.empty() && p[0] == '/') p = p.substr(1);
  size_t slash = p.find('/');
  std::string first = p.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->transform().parent() || o->name() != first || o->destroying()) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform().Find(p.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

TemplateRef Engine::FindTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

std::vector<GameObject*> Engine::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- callbacks

namespace {
// The object and all below it: depth first, parents before children.
void CollectTree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) CollectTree(c->gameObject(), out);
}
}  // namespace

void Engine::runCreation(GameObject& root) {
  markCreated(root);
  createComponents(root);
}

// The objects of a new tree take their places: created, and active or not, before any callback.
void Engine::markCreated(GameObject& root) {
  std::vector<GameObject*> order;
  CollectTree(root, order);
  for (GameObject* o : order) {
    o->created_ = true;
    bool parentActive = !o->transform().parent() || o->transform().parent()->gameObject().activeInHierarchy();
    o->activeInHierarchy_ = parentActive && o->activeSelf_;
  }
}

// Awake and OnEnable of the active objects of a tree, parents first, components in their order.
void Engine::createComponents(GameObject& root) {
  std::vector<GameObject*> order;
  CollectTree(root, order);
  for (GameObject* o : order) {
    if (!o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); i++) RefreshComponent(*o->components_[i]);
  }
}

void Engine::refreshRunning(Component& c) { c.running_ = c.onEnableCalled_ && c.started_ && !c.dead_; }

void Engine::awaken(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  const ClassInfo& info = c.classInfo();
  if (info.hasUpdate) updateList_.add(c, info.size);
  if (info.hasFixedUpdate) fixedList_.add(c, info.size);
  if (info.hasLateUpdate) lateList_.add(c, info.size);
  startQueue_.push_back(&c);
  c.Awake();
}

void Engine::RefreshComponent(Component& c) {
  GameObject& o = *c.object_;
  if (!o.created_ || c.dead_) return;
  // Awake comes once the object is active, whether the component is enabled or not.
  if (o.activeInHierarchy()) awaken(c);
  const bool wanted = c.enabled_ && o.activeInHierarchy();  // after Awake, which may change either
  if (wanted && !c.onEnableCalled_) {
    c.onEnableCalled_ = true;
    refreshRunning(c);
    c.OnEnable();
  } else if (!wanted && c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    refreshRunning(c);
    c.OnDisable();
  }
  // An object that goes inactive ends its component's timed sequences.
  if (!o.activeInHierarchy()) scheduler_.StopAll(c);
}

// Start, once, for each awoken component that is enabled; the others keep their turn, in order.
// Frame callbacks come only after Start, however late in a frame a component was made or enabled.
// What a Start makes waits for the next pass: a template whose component copies the template
// when it starts then grows a generation a frame, where starting it at once would never end.
void Engine::runStarts() {
  const size_t queued = startQueue_.size();
  size_t kept = 0;
  for (size_t i = 0; i < queued; i++) {
    Component* c = startQueue_[i];
    if (c->dead_ || c->started_) continue;
    if (!c->onEnableCalled_) {
      startQueue_[kept++] = c;
      continue;
    }
    c->started_ = true;
    refreshRunning(*c);
    c->Start();
  }
  startQueue_.erase(startQueue_.begin() + static_cast<std::ptrdiff_t>(kept),
                    startQueue_.begin() + static_cast<std::ptrdiff_t>(queued));
}

void Engine::SendPointer(GameObject& object, Pointer kind, const PointerEvent& event) {
  if (!object.activeInHierarchy()) return;
  // By index: a handler may add components (they wait for the next event); none leave before
  // the end of the frame.
  const size_t n = object.components_.size();
  for (size_t i = 0; i < n; i++) {
    Component* c = object.components_[i].get();
    if (!c->isActiveAndEnabled() || c->dead_) continue;
    switch (kind) {
      case Pointer::Down: c->OnPointerDown(event); break;
      case Pointer::Up: c->OnPointerUp(event); break;
      case Pointer::Click: c->OnPointerClick(event); break;
      case Pointer::Enter: c->OnPointerEnter(event); break;
      case Pointer::Exit: c->OnPointerExit(event); break;
      case Pointer::Drag: c->OnDrag(event); break;
    }
  }
}

// Trigger messages reach disabled components too, as long as their object is active.
void Engine::SendTriggerEnter(Component& receiver, Collider& other) {
  if (receiver.awoken_ && !receiver.dead_ && receiver.object_->activeInHierarchy()) receiver.OnTriggerEnter(other);
}
void Engine::SendTriggerExit(Component& receiver, Collider& other) {
  if (receiver.awoken_ && !receiver.dead_ && receiver.object_->activeInHierarchy()) receiver.OnTriggerExit(other);
}

Engine::Operation Engine::FindOperation(GameObject& object, const std::string& componentDotOperation,
                                        std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return Operation{};
  };
  size_t dot = componentDotOperation.find('.');
  if (dot == std::string::npos) return fail("expected Component.Operation, got \"" + componentDotOperation + "\"");
  std::string type = componentDotOperation.substr(0, dot), op = componentDotOperation.substr(dot + 1);
  const ClassInfo* info = ClassRegistry::find(type);
  if (!info) return fail("unknown component \"" + type + "\"");
  for (const auto& c : object.components()) {
    if (!c->classInfo().isA(*info)) continue;
    const OpInfo* o = c->classInfo().op(op);
    if (!o) return fail(type + " has no operation \"" + op + "\"");
    return {c.get(), o};
  }
  return fail("object \"" + ObjectPath(&object) + "\" has no " + type);
}

bool Engine::CallOperation(GameObject& object, const std::string& componentDotOperation, const Json& argument,
                           std::string* error) {
  const Operation found = FindOperation(object, componentDotOperation, error);
  if (!found.op) return false;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  try {
    found.op->call(*found.component, argument);
  } catch (const FieldError& e) {  // a text that is not a number, a number out of range, a list
    return fail(componentDotOperation + ": bad argument " + JsonText(argument) + " (" + e.what() + ")");
  } catch (const std::exception& e) {  // the operation itself failed: the control stays usable
    return fail(componentDotOperation + " failed: " + e.what());
  }
  return true;
}

// ---------------------------------------------------------------- destruction

void Engine::removeDestroyed() {
  std::vector<GameObject*> doomedObjects;
  // OnDestroy may destroy or create more; keep going until nothing new is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> objects;
    objects.swap(destroyQueue_);
    std::vector<Component*> components;
    components.swap(componentDestroyQueue_);
    auto finish = [&](Component& c) {
      if (c.dead_) return;
      if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
      }
      if (c.awoken_) c.OnDestroy();
      c.dead_ = true;
      refreshRunning(c);
      scheduler_.Forget(c);
      listsDirty_ = true;
    };
    for (Component* c : components) finish(*c);
    for (GameObject* root : objects) {
      const size_t first = doomedObjects.size();
      CollectTree(*root, doomedObjects);
      for (size_t k = first; k < doomedObjects.size(); k++)
        for (size_t i = 0; i < doomedObjects[k]->components_.size(); i++) finish(*doomedObjects[k]->components_[i]);
    }
  }
  if (!listsDirty_ && doomedObjects.empty()) return;
  auto dead = [](Component* c) { return c->dead_; };
  for (CallList* list : {&updateList_, &fixedList_, &lateList_}) list->removeDead();
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
  listsDirty_ = false;
  // Components destroyed on their own leave their object.
  for (const auto& o : objects_) {
    if (o->destroying_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return c->dead_; }),
             cs.end());
  }
  for (GameObject* o : doomedObjects) {
    Transform* parent = o->transform().parent();
    if (parent && !parent->gameObject().destroying_) parent->children_.remove(&o->transform());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->destroying_; }),
                 objects_.end());
}

void Engine::unloadScene() {
  if (!sceneLoaded_) return;
  sceneLoaded_ = false;
  destroyScene(/*keepSurvivors=*/true);
}

void Engine::destroyScene(bool keepSurvivors) {
  for (const auto& o : objects_)
    if (!o->transform().parent() && !(keepSurvivors && o->survivesSceneLoads_)) Destroy(o.get());
  removeDestroyed();
  forEachModule([](EngineModule& m) { m.OnSceneUnloaded(); });
}

// ---------------------------------------------------------------- the frame

namespace {

// The object's component that no frame pass calls whose block in the pool ends at `end`.
const Component* UncalledEndingAt(const GameObject& o, const char* end) {
  for (const auto& c : o.components()) {
    const ClassInfo& info = c->classInfo();
    const char* start = reinterpret_cast<const char*>(c.get());
    if (!info.hasUpdate && !info.hasFixedUpdate && !info.hasLateUpdate && start + Component::BlockSize(info.size) == end)
      return c.get();
  }
  return nullptr;
}

}  // namespace

void Engine::CallList::add(Component& c, size_t bytes) {
  if (inPass) {
    arrivals.push_back({&c, bytes});
    return;
  }
  // Components of one class made one after another (with nothing made between them) lie one
  // after another in the pool, forwards, or backwards where they took the blocks a scene before
  // them gave back (the last given back is the first taken): the hardware follows a steady
  // stride either way by itself, and asking for each again only costs time. An object's
  // components of different sizes side by side are no steady stride: each is asked for.
  const char* last = components.empty() ? nullptr : reinterpret_cast<const char*>(components.back());
  const char* at = reinterpret_cast<const char*>(&c);
  const size_t block = Component::BlockSize(bytes);
  const bool nextToLast = last && bytes == lastBytes && (last + block == at || at + block == last);
  if (!nextToLast) {
    // Its object's components that no pass calls (a mover, a sound source) are read by the
    // calls of the others: those lying right before it are asked for with it.
    size_t before = 0;
    while (before < kFetchedBytesBefore) {
      const Component* previous = UncalledEndingAt(c.gameObject(), at - before);
      if (!previous) break;
      before = static_cast<size_t>(at - reinterpret_cast<const char*>(previous));
    }
    fetches.push_back({static_cast<uint32_t>(components.size()), static_cast<uint16_t>(std::min(before, kFetchedBytesBefore)),
                       static_cast<uint16_t>(std::min(bytes, kFetchedBytes)), &c.gameObject()});
  }
  components.push_back(&c);
  lastBytes = bytes;
}

void Engine::CallList::removeDead() {
  size_t kept = 0, fetchesKept = 0, f = 0;
  for (size_t i = 0; i < components.size(); i++) {
    const bool fetched = f < fetches.size() && fetches[f].index == i;
    if (fetched) f++;
    if (components[i]->dead_) continue;
    if (fetched) {
      fetches[fetchesKept] = fetches[f - 1];
      fetches[fetchesKept++].index = static_cast<uint32_t>(kept);
    }
    components[kept++] = components[i];
  }
  components.resize(kept);
  fetches.resize(fetchesKept);
  arrivals.erase(std::remove_if(arrivals.begin(), arrivals.end(), [](const Arrival& a) { return a.component->dead_; }),
                 arrivals.end());
}

// One frame callback for every running component of a list. Components made during the pass
// are appended and wait for the next one; none leave the list before the end of the frame.
// Out of line, and its loops on cache lines' starts, so that the time of its loop of calls does
// not move with the code around it: where the function or the code before the loop happened to
// put it moved its time by a fifth from one build to the next.
#if defined(__clang__)
#define FC_LOOPS_ON_LINES
#else
#define FC_LOOPS_ON_LINES __attribute__((optimize("align-loops=64")))
#endif
template <void (Component::*Callback)()>
__attribute__((noinline, aligned(64))) FC_LOOPS_ON_LINES void Engine::dispatch(CallList& list) {
  // The components of a large scene do not stay in the cache from one frame to the next, and
  // the hardware cannot guess where the next one lies: each is asked for, all of it, with the
  // uncalled components of its object right before it and the lines of its object that the
  // calls read, a few calls before its own.
  constexpr size_t kAhead = 16;
  // The components woken by the pass join the list after it, even if a callback throws, so its
  // storage is read once: read again after every call, each step waited for the call's stores.
  struct Pass {
    CallList& list;
    explicit Pass(CallList& l) : list(l) { list.inPass = true; }
    ~Pass() {
      list.inPass = false;
      for (const CallList::Arrival& a : list.arrivals) list.add(*a.component, a.bytes);
      list.arrivals.clear();
    }
  } pass(list);
  Component* const* components = list.components.data();
  const size_t n = list.components.size();
  const CallList::Fetch* fetch = list.fetches.data();
  const CallList::Fetch* const lastFetch = fetch + list.fetches.size();
  while (fetch != lastFetch && fetch->index < kAhead) fetch++;  // too near the start to be asked for ahead
  for (size_t i = 0; i < n;) {
    // The calls up to the one before which the next far component is asked for.
    const size_t until = fetch != lastFetch ? fetch->index - kAhead : n;
    for (; i < until; i++) {
      Component* c = components[i];
      if (c->running_) (c->*Callback)();
    }
    if (fetch == lastFetch) break;
    // Its first and last bytes, and the lines between them: a small component costs two
    // prefetches.
    constexpr size_t kLine = 64;
    const char* first = reinterpret_cast<const char*>(components[fetch->index]) - fetch->before;
    const size_t bytes = fetch->before + fetch->bytes;
    __builtin_prefetch(first);
    __builtin_prefetch(first + bytes - 1);
    for (size_t at = kLine; at + kLine < bytes; at += kLine) __builtin_prefetch(first + at);
    // The object's fields that the calls read come first in it: on three lines at most.
    const char* object = reinterpret_cast<const char*>(fetch->object);
    __builtin_prefetch(object);
    __builtin_prefetch(object + kLine);
    __builtin_prefetch(object + 2 * kLine);
    fetch++;
  }
}

void Engine::Frame(double unscaledDeltaTime) {
  time_.unscaledDeltaTime = static_cast<float>(unscaledDeltaTime);
  time_.unscaledTime += unscaledDeltaTime;
  const double scaled = std::min(unscaledDeltaTime, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
  time_.deltaTime = static_cast<float>(scaled);
  time_.time += scaled;
  time_.frameCount++;

  // 1-2. The scene asked for last frame, with its creation callbacks.
  if (!pendingScene_.empty()) {
    std::string next;
    next.swap(pendingScene_);
    try {
      LoadSceneNow(next);
    } catch (const SceneError& e) {
      log_.Write(std::string("Scene \"") + next + "\" couldn't be loaded: " + e.what());
    }
  }
  // 3. Before the first frame.
  runStarts();
  // 4. Input.
  forEachModule([](EngineModule& m) { m.OnInput(); });
  // 5. Fixed steps.
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  const int maxSteps = static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime) + 1;
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < maxSteps) {
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    dispatch<&Component::FixedUpdate>(fixedList_);
    forEachModule([this](EngineModule& m) { m.OnFixedStep(time_.fixedDeltaTime); });
    fixedAccumulator_ -= time_.fixedDeltaTime;
    steps++;
  }
  if (steps == maxSteps && fixedAccumulator_ >= time_.fixedDeltaTime) fixedAccumulator_ = 0;  // drop a backlog
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
  // 6. Frame update.
  dispatch<&Component::Update>(updateList_);
  // 7. Timed sequences and delayed calls that are due.
  scheduler_.RunDue();
  // 8. After-update.
  dispatch<&Component::LateUpdate>(lateList_);
  // 9. Render.
  forEachModule([](EngineModule& m) { m.OnRender(); });
  // 10. End of frame.
  removeDestroyed();
  if (!pendingScene_.empty()) unloadScene();
  forEachModule([](EngineModule& m) { m.OnEndOfFrame(); });
  if (loadedThisFrame_) {
    loadedThisFrame_ = false;
    ReturnFreedMemory();
  }
}

}  // namespace fc

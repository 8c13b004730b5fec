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
  live_.Clear();
  byTag_.clear();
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
  for (auto& o : objects) {
    o->order_ = ++objectsMade_;
    objects_.push_back(std::move(o));
  }
  objects.clear();
  return first;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& o = *objects_.back();
  o.order_ = ++objectsMade_;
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
  auto it = byTag_.find(tag);
  return it == byTag_.end() || it->second.entries().empty() ? nullptr : it->second.entries().front().item;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  if (auto it = byTag_.find(tag); it != byTag_.end())
    for (const auto& e : it->second.entries()) out.push_back(e.item);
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
    updateTagList(*o);
    for (const auto& c : o->components_) updateLists(*c);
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
  if (info.hasUpdate) updateList_.add(c);
  if (info.hasFixedUpdate) fixedList_.add(c);
  if (info.hasLateUpdate) lateList_.add(c);
  startQueue_.push_back(&c);
  c.Awake();
}

void Engine::updateLists(Component& c) {
  const GameObject& o = *c.object_;
  const bool live = o.created_ && o.activeInHierarchy_ && c.enabled_;
  if (live == c.live_) return;
  c.live_ = live;
  if (live) {
    live_.Add(c, {o.order_, c.place_});
  } else {
    live_.Remove(c, {o.order_, c.place_});
  }
}

void Engine::leaveLists(Component& c) {
  if (c.live_) live_.Remove(c, {c.object_->order_, c.place_});
  c.live_ = false;
}

void Engine::updateTagList(GameObject& o) {
  const bool listed = o.created_ && o.activeInHierarchy_;
  if (listed == o.tagListed_) return;
  o.tagListed_ = listed;
  if (listed) {
    byTag_[o.tag_].Add(o, {o.order_, 0});
  } else {
    byTag_[o.tag_].Remove(o, {o.order_, 0});
  }
}

void Engine::leaveTagList(GameObject& o) {
  if (o.tagListed_) byTag_[o.tag_].Remove(o, {o.order_, 0});
  o.tagListed_ = false;
}

void Engine::Retagged(GameObject& o, const std::string& oldTag) {
  if (!o.tagListed_) return;
  byTag_[oldTag].Remove(o, {o.order_, 0});
  byTag_[o.tag_].Add(o, {o.order_, 0});
}

void Engine::RefreshObject(GameObject& o) {
  updateTagList(o);
  for (const auto& c : o.components_) updateLists(*c);
  for (size_t i = 0; i < o.components_.size(); i++) RefreshComponent(*o.components_[i]);
}

void Engine::RefreshComponent(Component& c) {
  updateLists(c);  // a dead one too: it is found until it leaves its object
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
  // Components destroyed on their own leave their object; those of destroyed objects go with them.
  for (const auto& o : objects_) {
    auto& cs = o->components_;
    if (o->destroying_) {
      leaveTagList(*o);
      for (const auto& c : cs) leaveLists(*c);
      continue;
    }
    cs.erase(std::remove_if(cs.begin(), cs.end(),
                            [this](const std::unique_ptr<Component>& c) {
                              if (c->dead_) leaveLists(*c);
                              return c->dead_;
                            }),
             cs.end());
  }
  for (GameObject* o : doomedObjects) {
    Transform* parent = o->transform().parent();
    if (parent && !parent->gameObject().destroying_) std::erase(parent->children_, &o->transform());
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

void Engine::CallList::add(Component& c) {
  if (inPass) {
    arrivals.push_back(&c);
    return;
  }
  components.push_back(&c);
}

void Engine::CallList::removeDead() {
  auto dead = [](const Component* c) { return c->dead_; };
  components.erase(std::remove_if(components.begin(), components.end(), dead), components.end());
  arrivals.erase(std::remove_if(arrivals.begin(), arrivals.end(), dead), arrivals.end());
}

// One frame callback for every running component of a list. Components made during the pass
// are appended and wait for the next one; none leave the list before the end of the frame.
template <void (Component::*Callback)()>
void Engine::dispatch(CallList& list) {
  // The components woken by the pass join the list after it, even if a callback throws.
  struct Pass {
    CallList& list;
    explicit Pass(CallList& l) : list(l) { list.inPass = true; }
    ~Pass() {
      list.inPass = false;
      for (Component* c : list.arrivals) list.add(*c);
      list.arrivals.clear();
    }
  } pass(list);
  for (Component* c : list.components)
    if (c->running_) (c->*Callback)();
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
  {
    FC_PROFILE_ZONE(profile_, FramePhase::Input);
    forEachModule([](EngineModule& m) { m.OnInput(); });
  }
  // 5. Fixed steps.
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  const int maxSteps = static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime) + 1;
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < maxSteps) {
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    {
      FC_PROFILE_ZONE(profile_, FramePhase::FixedSteps);
      dispatch<&Component::FixedUpdate>(fixedList_);
    }
    {
      FC_PROFILE_ZONE(profile_, FramePhase::Physics);
      forEachModule([this](EngineModule& m) { m.OnFixedStep(time_.fixedDeltaTime); });
    }
    fixedAccumulator_ -= time_.fixedDeltaTime;
    steps++;
  }
  if (steps == maxSteps && fixedAccumulator_ >= time_.fixedDeltaTime) fixedAccumulator_ = 0;  // drop a backlog
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
  // 6-7. Frame update, then the timed sequences and delayed calls that are due.
  {
    FC_PROFILE_ZONE(profile_, FramePhase::Update);
    dispatch<&Component::Update>(updateList_);
    scheduler_.RunDue();
  }
  // 8. After-update.
  {
    FC_PROFILE_ZONE(profile_, FramePhase::LateUpdate);
    dispatch<&Component::LateUpdate>(lateList_);
  }
  // 9. Render.
  {
    FC_PROFILE_ZONE(profile_, FramePhase::Render);
    forEachModule([](EngineModule& m) { m.OnRender(); });
  }
  // 10. End of frame.
  {
    FC_PROFILE_ZONE(profile_, FramePhase::EndOfFrame);
    removeDestroyed();
    if (!pendingScene_.empty()) unloadScene();
    forEachModule([](EngineModule& m) { m.OnEndOfFrame(); });
    if (loadedThisFrame_) {
      loadedThisFrame_ = false;
      ReturnFreedMemory();
    }
  }
  profile_.EndFrame();
}

}  // namespace fc

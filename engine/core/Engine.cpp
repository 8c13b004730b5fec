#include "engine/core/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fc {

namespace {
constexpr double kTimeEpsilon = 1e-6;

// Resolves paths inside a freshly copied template first, then in the scene.
class InstanceResolver : public RefResolver {
 public:
  InstanceResolver(Engine& engine, GameObject& root) : engine_(engine), root_(root) {}
  GameObject* findObject(const std::string& path) override {
    const std::string& rootName = root_.name();
    if (path == rootName) return &root_;
    if (path.rfind(rootName + "/", 0) == 0) {
      Transform* t = root_.transform().Find(path.substr(rootName.size() + 1));
      if (t) return &t->gameObject();
    }
    return engine_.findObject(path);
  }
  TemplateRef findTemplate(const std::string& name) override { return engine_.findTemplate(name); }

 private:
  Engine& engine_;
  GameObject& root_;
};

int LineOf(const std::string& text, size_t byte) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(byte, text.size()), '\n'));
}
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  // Objects go first, so that components can still reach the modules while they are destroyed.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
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

Json Engine::ReadSceneFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": cannot read the file");
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  try {
    Json scene = Json::parse(text);
    if (!scene.is_object()) throw SceneError(path + ":1: a scene is a JSON object with \"objects\"");
    return scene;
  } catch (const Json::parse_error& e) {
    throw SceneError(path + ":" + std::to_string(LineOf(text, e.byte)) + ": malformed JSON (" + e.what() + ")");
  }
}

void Engine::CheckScene(const Json& scene, const std::string& source) {
  Engine scratch;
  scratch.dryRun_ = true;
  scratch.LoadSceneNow(scene, source);
  for (const auto& [name, t] : scratch.templates_) {
    std::vector<std::pair<GameObject*, const Json*>> built;
    std::function<void(const Json&, Transform*, const std::string&)> build = [&](const Json& d, Transform* p,
                                                                                  const std::string& at) {
      GameObject* o = scratch.BuildObject(d, p, at);
      built.push_back({o, &d});
      if (d.contains("children")) {
        if (!d["children"].is_array()) throw SceneError(at + ": \"children\" must be a list");
        for (size_t c = 0; c < d["children"].size(); c++)
          build(d["children"][c], &o->transform(), at + ".children[" + std::to_string(c) + "]");
      }
    };
    std::string where = source + ": template " + name;
    build(t->object, nullptr, where);
    scratch.templateBuild_ = true;
    for (auto& [object, description] : built) scratch.buildFields(*object, *description, where);
    scratch.templateBuild_ = false;
  }
}

void Engine::LoadSceneNow(const std::string& name) {
  if (auto it = sceneJson_.find(name); it != sceneJson_.end()) {
    LoadSceneNow(it->second, name);
    sceneName_ = name;
    return;
  }
  auto it = sceneFiles_.find(name);
  if (it == sceneFiles_.end()) throw SceneError("unknown scene \"" + name + "\"");
  Json scene = ReadSceneFile(it->second);
  LoadSceneNow(scene, it->second);
  sceneName_ = name;
}

void Engine::LoadSceneNow(const Json& scene, const std::string& source) {
  unloadScene();
  if (!scene.is_object()) throw SceneError(source + ": a scene is a JSON object");
  for (const auto& [key, value] : scene.items())
    if (key != "name" && key != "objects" && key != "templates" && key != "environment")
      throw SceneError(source + ": unknown scene key \"" + key + "\"");
  sceneName_ = scene.value("name", std::string());
  if (sceneName_.empty()) {
    std::string stem = source.substr(source.find_last_of('/') + 1);
    sceneName_ = stem.substr(0, stem.rfind('.'));
  }
  templates_.clear();
  if (scene.contains("templates")) {
    if (!scene["templates"].is_array()) throw SceneError(source + ": \"templates\" must be a list");
    for (const auto& t : scene["templates"]) {
      if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
        throw SceneError(source + ": every template needs a \"name\"");
      templates_[t["name"].get<std::string>()] = std::make_shared<Template>(Template{t["name"], t});
    }
  }
  if (scene.contains("environment")) {
    const Json& env = scene["environment"];
    RefResolver& self = *this;
    try {
      if (env.contains("skyColor")) renderSettings_.skyColor = FieldCodec<Color>::read(env["skyColor"], self);
      if (env.contains("ambientIntensity"))
        renderSettings_.ambientIntensity = FieldCodec<float>::read(env["ambientIntensity"], self);
      if (env.contains("skyMaterial")) renderSettings_.skyMaterial = FieldCodec<std::string>::read(env["skyMaterial"], self);
      if (env.contains("lightColor")) renderSettings_.lightColor = FieldCodec<Color>::read(env["lightColor"], self);
      if (env.contains("lightDirection"))
        renderSettings_.lightDirection = FieldCodec<Vec3>::read(env["lightDirection"], self);
    } catch (const FieldError& e) {
      throw SceneError(source + ": environment: " + e.what());
    }
  }
  const Json objects = scene.value("objects", Json::array());
  if (!objects.is_array()) throw SceneError(source + ": \"objects\" must be a list");
  // Build every object first, then set fields, so references can point anywhere in the scene.
  std::vector<std::pair<GameObject*, const Json*>> built;
  std::vector<GameObject*> roots;
  for (size_t i = 0; i < objects.size(); i++) {
    std::string where = source + ": objects[" + std::to_string(i) + "]";
    GameObject* root = nullptr;
    std::function<void(const Json&, Transform*, const std::string&)> build = [&](const Json& d, Transform* parent,
                                                                                  const std::string& at) {
      GameObject* o = BuildObject(d, parent, at);
      if (!root) root = o;
      built.push_back({o, &d});
      if (d.contains("children")) {
        if (!d["children"].is_array()) throw SceneError(at + ": \"children\" must be a list");
        for (size_t c = 0; c < d["children"].size(); c++)
          build(d["children"][c], &o->transform(), at + ".children[" + std::to_string(c) + "]");
      }
    };
    build(objects[i], nullptr, where);
    roots.push_back(root);
  }
  for (auto& [object, description] : built) {
    std::string where = source + ": " + ObjectPath(object);
    buildFields(*object, *description, where);
  }
  scenesLoaded_.push_back(sceneName_);
  sceneLoaded_ = true;
  if (dryRun_) return;
  for (GameObject* root : roots) runCreation(*root);
}

GameObject* Engine::BuildObject(const Json& d, Transform* parent, const std::string& where) {
  if (!d.is_object()) throw SceneError(where + ": an object is a JSON object");
  static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
  for (const auto& [key, value] : d.items())
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) == std::end(kKeys))
      throw SceneError(where + ": unknown object key \"" + key + "\"");
  RefResolver& self = *this;
  auto objectPtr = std::make_unique<GameObject>(*this, "Object");
  GameObject& o = *objectPtr;
  try {
    if (d.contains("name")) o.setName(FieldCodec<std::string>::read(d["name"], self));
    if (d.contains("tag")) o.setTag(FieldCodec<std::string>::read(d["tag"], self));
    if (d.contains("layer")) o.setLayer(FieldCodec<int>::read(d["layer"], self));
    if (d.contains("active")) o.activeSelf_ = FieldCodec<bool>::read(d["active"], self);
    if (d.contains("position")) o.transform().localPosition_ = FieldCodec<Vec3>::read(d["position"], self);
    if (d.contains("rotation")) o.transform().localRotation_ = FieldCodec<Quat>::read(d["rotation"], self);
    if (d.contains("scale")) o.transform().localScale_ = FieldCodec<Vec3>::read(d["scale"], self);
  } catch (const FieldError& e) {
    throw SceneError(where + ": " + e.what());
  }
  if (o.layer() < 0 || o.layer() > 31) throw SceneError(where + ": layer must be 0 to 31");
  if (d.contains("components")) {
    const Json& comps = d["components"];
    if (!comps.is_object()) throw SceneError(where + ": \"components\" must be an object of component names");
    for (const auto& [type, fields] : comps.items()) {
      const ClassInfo* info = ClassRegistry::find(type);
      if (!info || !info->create) throw SceneError(where + " (" + o.name() + "): unknown component \"" + type + "\"");
      size_t count = fields.is_array() ? fields.size() : 1;
      for (size_t k = 0; k < count; k++) {
        std::unique_ptr<Component> c = info->create();
        c->object_ = &o;
        o.components_.push_back(std::move(c));
      }
    }
  }
  objects_.push_back(std::move(objectPtr));
  if (parent) {
    o.transform().parent_ = parent;
    parent->children_.push_back(&o.transform());
  }
  return &o;
}

void Engine::buildFields(GameObject& object, const Json& d, const std::string& where) {
  if (!d.contains("components")) return;
  InstanceResolver resolver(*this, object.transform().root()->gameObject());
  RefResolver& r = templateBuild_ ? static_cast<RefResolver&>(resolver) : static_cast<RefResolver&>(*this);
  size_t index = 0;
  for (const auto& [type, fieldsList] : d["components"].items()) {
    size_t count = fieldsList.is_array() ? fieldsList.size() : 1;
    for (size_t k = 0; k < count; k++, index++) {
      const Json& fields = fieldsList.is_array() ? fieldsList[k] : fieldsList;
      Component& c = *object.components_[index];
      if (fields.is_null()) continue;
      if (!fields.is_object()) throw SceneError(where + "." + type + ": fields must be a JSON object");
      const ClassInfo& info = c.classInfo();
      for (const auto& [name, value] : fields.items()) {
        const FieldInfo* f = info.field(name);
        if (name == "enabled") {
          if (!value.is_boolean()) throw SceneError(where + "." + type + ".enabled: expected true or false");
          c.enabled_ = value.get<bool>();
          continue;
        }
        if (!f) throw SceneError(where + "." + type + ": unknown field \"" + name + "\"");
        if (!f->set) throw SceneError(where + "." + type + "." + name + ": the field is read-only");
        try {
          f->set(c, value, r);
        } catch (const FieldError& e) {
          throw SceneError(where + "." + type + "." + name + ": " + e.what());
        }
      }
    }
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& o = *objects_.back();
  if (parent) o.transform().SetParent(parent, false);
  runCreation(o);
  return &o;
}

GameObject* Engine::Instantiate(const TemplateRef& t, Transform* parent) {
  if (!t) return nullptr;
  GameObject* o = Instantiate(t, Vec3{}, Quat{}, parent);
  return o;
}

GameObject* Engine::Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent) {
  if (!t) return nullptr;
  std::vector<std::pair<GameObject*, const Json*>> built;
  GameObject* root = nullptr;
  try {
    std::function<void(const Json&, Transform*, const std::string&)> build = [&](const Json& d, Transform* p,
                                                                                  const std::string& at) {
      GameObject* o = BuildObject(d, p, at);
      if (!root) root = o;
      built.push_back({o, &d});
      if (d.contains("children") && d["children"].is_array())
        for (size_t c = 0; c < d["children"].size(); c++)
          build(d["children"][c], &o->transform(), at + ".children[" + std::to_string(c) + "]");
    };
    build(t->object, nullptr, "template " + t->name);
    templateBuild_ = true;
    for (auto& [object, description] : built) buildFields(*object, *description, "template " + t->name);
    templateBuild_ = false;
  } catch (const SceneError& e) {
    templateBuild_ = false;
    log_.Write(std::string("Cannot copy template: ") + e.what());
    if (root) Destroy(root);
    return nullptr;
  }
  if (parent) root->transform().SetParent(parent, false);
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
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

GameObject* Engine::Find(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') != std::string::npos) {
    GameObject* o = const_cast<Engine*>(this)->findObject(nameOrPath);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
  return nullptr;
}

GameObject* Engine::findObject(const std::string& path) {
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

TemplateRef Engine::findTemplate(const std::string& name) {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

std::vector<GameObject*> Engine::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

void Engine::addComponentTo(GameObject& object, std::unique_ptr<Component> c) {
  c->object_ = &object;
  Component& ref = *c;
  object.components_.push_back(std::move(c));
  if (object.created_) enableComponent(ref);
}

// ---------------------------------------------------------------- callbacks

void Engine::runCreation(GameObject& root) {
  // Depth first, parents before children, components in their order on the object.
  std::vector<GameObject*> order;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    order.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->gameObject());
  };
  collect(root);
  for (GameObject* o : order) {
    o->created_ = true;
    bool parentActive = !o->transform().parent() || o->transform().parent()->gameObject().activeInHierarchy();
    o->activeInHierarchy_ = parentActive && o->activeSelf_;
  }
  for (GameObject* o : order) {
    if (!o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); i++) enableComponent(*o->components_[i]);
  }
}

void Engine::awaken(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  const ClassInfo& info = c.classInfo();
  if (info.hasUpdate) updateList_.push_back(&c);
  if (info.hasFixedUpdate) fixedList_.push_back(&c);
  if (info.hasLateUpdate) lateList_.push_back(&c);
  startQueue_.push_back(&c);
  c.Awake();
}

void Engine::enableComponent(Component& c) {
  if (c.dead_ || !c.object_->activeInHierarchy()) return;
  awaken(c);
  if (c.enabled_ && !c.onEnableCalled_ && c.object_->activeInHierarchy()) {
    c.onEnableCalled_ = true;
    c.OnEnable();
  }
}

void Engine::disableComponent(Component& c) {
  if (c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.OnDisable();
  }
  // An object that goes inactive ends its component's timed sequences.
  if (!c.object_->activeInHierarchy()) stopRoutinesOf(c);
}

void Engine::runStarts() {
  // Components that are not yet enabled keep their turn until they are.
  std::vector<Component*> waiting;
  for (size_t i = 0; i < startQueue_.size(); i++) {
    Component* c = startQueue_[i];
    if (c->dead_ || c->started_) continue;
    if (!c->onEnableCalled_) {
      waiting.push_back(c);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  startQueue_.swap(waiting);
}

void Engine::SendPointer(GameObject& object, Pointer kind, const PointerEvent& event) {
  if (!object.activeInHierarchy()) return;
  std::vector<Component*> receivers;
  for (const auto& c : object.components()) receivers.push_back(c.get());
  for (Component* c : receivers) {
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

bool Engine::CallOperation(GameObject& object, const std::string& componentDotOperation, const Json& argument,
                           std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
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
    o->call(*c, argument);
    return true;
  }
  return fail("object \"" + ObjectPath(&object) + "\" has no " + type);
}

// ---------------------------------------------------------------- timed sequences

void Engine::resumeRoutine(size_t index) {
  Task::Handle h = routines_[index].handle;
  runningRoutines_.push_back(index);
  h.resume();
  runningRoutines_.pop_back();
  Routine& r = routines_[index];
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      log_.Write(std::string("Timed sequence failed: ") + e.what());
    } catch (...) {
      log_.Write("Timed sequence failed");
    }
    r.dead = true;
  }
  if (h.done() || r.dead) {
    r.dead = true;
    r.handle = {};
    h.destroy();
    return;
  }
  double wait = h.promise().waitSeconds;
  r.notBeforeFrame = time_.frameCount + 1;
  r.resumeAt = wait < 0 ? 0 : time_.time + wait;
}

void Engine::reapRoutines() {
  for (size_t i = 0; i < routines_.size(); i++) {
    Routine& r = routines_[i];
    if (!r.dead || !r.handle) continue;
    if (std::find(runningRoutines_.begin(), runningRoutines_.end(), i) != runningRoutines_.end()) continue;
    r.handle.destroy();
    r.handle = {};
  }
}

void Engine::stopRoutinesOf(const Component& c) {
  bool any = false;
  for (auto& r : routines_)
    if (r.owner == &c && !r.dead) r.dead = any = true;
  if (any) reapRoutines();
}

void Engine::runRoutines() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; i++) {
    const Routine& r = routines_[i];
    if (r.dead || time_.frameCount < r.notBeforeFrame || time_.time + kTimeEpsilon < r.resumeAt) continue;
    resumeRoutine(i);
  }
  if (runningRoutines_.empty())
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.dead && !r.handle; }),
                    routines_.end());

  const size_t calls = invocations_.size();
  for (size_t i = 0; i < calls; i++) {
    if (invocations_[i].dead || invocations_[i].alive.expired()) {
      invocations_[i].dead = true;
      continue;
    }
    if (time_.time + kTimeEpsilon < invocations_[i].due) continue;
    Component* owner = invocations_[i].owner;
    std::string name = invocations_[i].operation;
    if (invocations_[i].rate < 0) {
      invocations_[i].dead = true;
    } else {
      invocations_[i].due += invocations_[i].rate;
    }
    if (const OpInfo* op = owner->classInfo().op(name)) op->call(*owner, Json());
  }
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(), [](const Invocation& v) { return v.dead; }),
                     invocations_.end());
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
      stopRoutinesOf(c);
      listsDirty_ = true;
    };
    for (Component* c : components) finish(*c);
    for (GameObject* root : objects) {
      std::vector<GameObject*> subtree;
      std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (Transform* t : o.transform().children()) collect(t->gameObject());
      };
      collect(*root);
      for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); i++) finish(*o->components_[i]);
      doomedObjects.insert(doomedObjects.end(), subtree.begin(), subtree.end());
    }
  }
  if (!listsDirty_ && doomedObjects.empty()) return;
  auto dead = [](Component* c) { return c->dead_; };
  for (auto* list : {&updateList_, &fixedList_, &lateList_, &startQueue_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  listsDirty_ = false;
  for (auto& inv : invocations_)
    if (inv.owner->dead_) inv.dead = true;
  // Components destroyed on their own leave their object.
  for (const auto& o : objects_) {
    if (o->destroying_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return c->dead_; }),
             cs.end());
  }
  for (GameObject* o : doomedObjects) {
    Transform* parent = o->transform().parent();
    if (parent && !parent->gameObject().destroying_) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform()), siblings.end());
    }
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->destroying_; }),
                 objects_.end());
}

void Engine::unloadScene() {
  if (!sceneLoaded_) return;
  sceneLoaded_ = false;
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->survivesSceneLoads_) Destroy(o.get());
  removeDestroyed();
  for (auto& m : modules_) m->OnSceneUnloaded();
}

// ---------------------------------------------------------------- the frame

void Engine::Frame(double unscaledDeltaTime) {
  time_.unscaledDeltaTime = static_cast<float>(unscaledDeltaTime);
  time_.unscaledTime += unscaledDeltaTime;
  time_.deltaTime = std::min(static_cast<float>(unscaledDeltaTime), time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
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
  for (auto& m : modules_) m->OnInput();
  // 5. Fixed steps.
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  const int maxSteps = static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime) + 1;
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < maxSteps) {
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    const size_t n = fixedList_.size();
    for (size_t i = 0; i < n; i++)
      if (fixedList_[i]->onEnableCalled_) fixedList_[i]->FixedUpdate();
    for (auto& m : modules_) m->OnFixedStep(time_.fixedDeltaTime);
    fixedAccumulator_ -= time_.fixedDeltaTime;
    steps++;
  }
  if (steps == maxSteps) fixedAccumulator_ = 0;
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
  // 6. Frame update.
  {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; i++)
      if (updateList_[i]->onEnableCalled_) updateList_[i]->Update();
  }
  // 7. Timed sequences and delayed calls that are due.
  runRoutines();
  // 8. After-update.
  {
    const size_t n = lateList_.size();
    for (size_t i = 0; i < n; i++)
      if (lateList_[i]->onEnableCalled_) lateList_[i]->LateUpdate();
  }
  // 9. Render.
  for (auto& m : modules_) m->OnRender();
  // 10. End of frame.
  removeDestroyed();
  if (!pendingScene_.empty()) unloadScene();
  for (auto& m : modules_) m->OnEndOfFrame();
}

}  // namespace fc

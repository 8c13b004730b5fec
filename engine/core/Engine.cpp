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
  // The scene goes as it does when another replaces it, objects kept across scenes with it, so
  // that every component gets OnDisable and OnDestroy in tree order while the objects, their
  // parents and the modules are still there. A destructor then finds nothing left to undo.
  // OnDestroy may make new objects; they go in the next pass, and a scene that keeps making
  // them is cut short after a few passes.
  constexpr int kMaxPasses = 8;
  sceneLoaded_ = false;
  for (int pass = 0; pass < kMaxPasses && !objects_.empty(); pass++) destroyScene(/*keepSurvivors=*/false);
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
    std::vector<BuiltObject> built;
    std::string where = source + ": template " + name;
    scratch.buildTree(t->object, nullptr, where, built);
    scratch.templateBuild_ = true;
    for (auto& [object, description] : built) scratch.buildFields(*object, *description, where);
    scratch.templateBuild_ = false;
  }
}

void Engine::LoadSceneNow(const std::string& name) {
  if (auto it = sceneJson_.find(name); it != sceneJson_.end()) {
    loadScene(it->second, name, name);
    return;
  }
  auto it = sceneFiles_.find(name);
  if (it == sceneFiles_.end()) throw SceneError("unknown scene \"" + name + "\"");
  Json scene = ReadSceneFile(it->second);
  loadScene(scene, it->second, name);
}

void Engine::LoadSceneNow(const Json& scene, const std::string& source) { loadScene(scene, source, ""); }

GameObject* Engine::buildTree(const Json& d, Transform* parent, const std::string& where,
                              std::vector<BuiltObject>& built) {
  GameObject* o = BuildObject(d, parent, where);
  built.push_back({o, &d});
  if (d.contains("children")) {
    const Json& children = d["children"];
    if (!children.is_array()) throw SceneError(where + ": \"children\" must be a list");
    for (size_t c = 0; c < children.size(); c++)
      buildTree(children[c], &o->transform(), where + ".children[" + std::to_string(c) + "]", built);
  }
  return o;
}

namespace {
RenderSettings ReadEnvironment(const Json& env, const std::string& source, RefResolver& r) {
  RenderSettings s;
  if (!env.is_object()) throw SceneError(source + ": \"environment\" must be an object");
  for (const auto& [key, value] : env.items()) {
    try {
      if (key == "skyColor") {
        s.skyColor = FieldCodec<Color>::read(value, r);
      } else if (key == "ambientIntensity") {
        s.ambientIntensity = FieldCodec<float>::read(value, r);
      } else if (key == "skyMaterial") {
        s.skyMaterial = FieldCodec<std::string>::read(value, r);
      } else if (key == "lightColor") {
        s.lightColor = FieldCodec<Color>::read(value, r);
      } else if (key == "lightDirection") {
        s.lightDirection = FieldCodec<Vec3>::read(value, r);
      } else {
        throw SceneError(source + ": environment: unknown environment key \"" + key + "\"");
      }
    } catch (const FieldError& e) {
      throw SceneError(source + ": environment." + key + ": " + e.what());
    }
  }
  return s;
}
}  // namespace

// `name` is the registered name; empty: the scene's "name", else its file name without extension.
void Engine::loadScene(const Json& scene, const std::string& source, const std::string& name) {
  unloadScene();
  if (!scene.is_object()) throw SceneError(source + ": a scene is a JSON object");
  for (const auto& [key, value] : scene.items())
    if (key != "name" && key != "objects" && key != "templates" && key != "environment")
      throw SceneError(source + ": unknown scene key \"" + key + "\"");
  std::string sceneName = name;
  if (scene.contains("name") && !scene["name"].is_string()) throw SceneError(source + ": \"name\" must be a text");
  if (sceneName.empty()) sceneName = scene.value("name", std::string());
  if (sceneName.empty()) {
    std::string stem = source.substr(source.find_last_of('/') + 1);
    sceneName = stem.substr(0, stem.rfind('.'));
  }
  std::map<std::string, TemplateRef> templates;
  if (scene.contains("templates")) {
    if (!scene["templates"].is_array()) throw SceneError(source + ": \"templates\" must be a list");
    for (const auto& t : scene["templates"]) {
      if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
        throw SceneError(source + ": every template needs a \"name\"");
      templates[t["name"].get<std::string>()] = std::make_shared<Template>(Template{t["name"], t});
    }
  }
  RenderSettings environment = scene.contains("environment") ? ReadEnvironment(scene["environment"], source, *this)
                                                             : RenderSettings{};
  static const Json kNoObjects = Json::array();
  const Json& objects = scene.contains("objects") ? scene["objects"] : kNoObjects;
  if (!objects.is_array()) throw SceneError(source + ": \"objects\" must be a list");
  templates_.swap(templates);
  // Build every object first, then set fields, so references can point anywhere in the scene.
  // A fault leaves nothing behind: what was built is dropped before any callback ran.
  const size_t before = objects_.size();
  std::vector<BuiltObject> built;
  std::vector<GameObject*> roots;
  try {
    for (size_t i = 0; i < objects.size(); i++)
      roots.push_back(buildTree(objects[i], nullptr, source + ": objects[" + std::to_string(i) + "]", built));
    for (auto& [object, description] : built) buildFields(*object, *description, source + ": " + ObjectPath(object));
  } catch (...) {
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(before), objects_.end());
    templates_.clear();
    throw;
  }
  sceneName_ = sceneName;
  renderSettings_ = environment;
  scenesLoaded_.push_back(sceneName_);
  sceneLoaded_ = true;
  if (dryRun_) return;
  // Every object of the scene is active before the first Awake, so each can find any other.
  for (GameObject* root : roots) markCreated(*root);
  for (GameObject* root : roots) createComponents(*root);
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
      for (const FieldInfo& f : info.fields)
        if (f.check)
          if (std::string fault = f.check(c); !fault.empty())
            throw SceneError(where + "." + type + "." + f.name + ": " + fault);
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

// Builds a copy of the template, fields set, no callback run yet. Logs and gives nullptr on a fault.
GameObject* Engine::copyTemplate(const TemplateRef& t) {
  if (!t) return nullptr;
  const size_t before = objects_.size();
  const std::string where = "template " + t->name;
  std::vector<BuiltObject> built;
  try {
    buildTree(t->object, nullptr, where, built);
    templateBuild_ = true;
    for (auto& [object, description] : built) buildFields(*object, *description, where);
    templateBuild_ = false;
  } catch (const SceneError& e) {
    templateBuild_ = false;
    log_.Write(std::string("Cannot copy template: ") + e.what());
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(before), objects_.end());
    return nullptr;
  }
  return built.front().first;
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
    for (size_t i = 0; i < o->components_.size(); i++) enableComponent(*o->components_[i]);
  }
}

void Engine::refreshRunning(Component& c) { c.running_ = c.onEnableCalled_ && c.started_ && !c.dead_; }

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
    refreshRunning(c);
    c.OnEnable();
  }
}

void Engine::disableComponent(Component& c) {
  if (c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    refreshRunning(c);
    c.OnDisable();
  }
  // An object that goes inactive ends its component's timed sequences.
  if (!c.object_->activeInHierarchy()) stopRoutinesOf(c);
}

// Start, once, for each awoken component that is enabled; the others keep their turn, in order.
// Frame callbacks come only after Start, however late in a frame a component was made or enabled.
void Engine::runStarts() {
  size_t kept = 0;
  for (size_t i = 0; i < startQueue_.size(); i++) {  // Start may add more; they start in this pass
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
  startQueue_.resize(kept);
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
    try {
      o->call(*c, argument);
    } catch (const FieldError& e) {  // a text that is not a number, a number out of range, a list
      return fail(componentDotOperation + ": bad argument " + argument.dump() + " (" + e.what() + ")");
    }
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
    // Copied out first: the call may add calls, and so move this one.
    Component* owner = invocations_[i].owner;
    const OpInfo* op = invocations_[i].op;
    if (invocations_[i].rate < 0) {
      invocations_[i].dead = true;
    } else {
      invocations_[i].due += invocations_[i].rate;
    }
    static const Json kNoArgument;
    op->call(*owner, kNoArgument);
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
      refreshRunning(c);
      stopRoutinesOf(c);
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
  for (auto* list : {&updateList_, &fixedList_, &lateList_, &startQueue_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  listsDirty_ = false;
  // A call already marked may have outlived its owner (freed by an earlier pass): never look at it.
  for (auto& inv : invocations_)
    if (!inv.dead && (inv.alive.expired() || inv.owner->dead_)) inv.dead = true;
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
  destroyScene(/*keepSurvivors=*/true);
}

void Engine::destroyScene(bool keepSurvivors) {
  for (const auto& o : objects_)
    if (!o->transform().parent() && !(keepSurvivors && o->survivesSceneLoads_)) Destroy(o.get());
  removeDestroyed();
  for (size_t m = 0; m < modules_.size(); m++) modules_[m]->OnSceneUnloaded();
}

// ---------------------------------------------------------------- the frame
// Modules are walked by index: a module's callback may make another module.

// One frame callback for every running component of a list. Components made during the pass
// are appended and wait for the next one; none leave the list before the end of the frame.
template <void (Component::*Callback)()>
void Engine::dispatch(const std::vector<Component*>& list) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; i++) {
    Component* c = list[i];
    if (c->running_) (c->*Callback)();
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
  for (size_t m = 0; m < modules_.size(); m++) modules_[m]->OnInput();
  // 5. Fixed steps.
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  const int maxSteps = static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime) + 1;
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < maxSteps) {
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    dispatch<&Component::FixedUpdate>(fixedList_);
    for (size_t m = 0; m < modules_.size(); m++) modules_[m]->OnFixedStep(time_.fixedDeltaTime);
    fixedAccumulator_ -= time_.fixedDeltaTime;
    steps++;
  }
  if (steps == maxSteps && fixedAccumulator_ >= time_.fixedDeltaTime) fixedAccumulator_ = 0;  // drop a backlog
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
  // 6. Frame update.
  dispatch<&Component::Update>(updateList_);
  // 7. Timed sequences and delayed calls that are due.
  runRoutines();
  // 8. After-update.
  dispatch<&Component::LateUpdate>(lateList_);
  // 9. Render.
  for (size_t m = 0; m < modules_.size(); m++) modules_[m]->OnRender();
  // 10. End of frame.
  removeDestroyed();
  if (!pendingScene_.empty()) unloadScene();
  for (size_t m = 0; m < modules_.size(); m++) modules_[m]->OnEndOfFrame();
}

}  // namespace fc

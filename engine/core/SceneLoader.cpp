/*
 * Turns scene JSON into game objects and refuses a bad scene with a SceneError that says where the
 * fault lies. ReadFile yields the parsed JSON and Read makes a BuiltScene of it; Copy makes the
 * objects of one template. Both build in two passes, buildTree for the objects with their
 * components and parents, then buildFields for the component fields, and the two passes must walk
 * the components in the same order. References met in the second pass go through a resolver, which
 * decides which objects a name may mean. Check runs all of this against an engine of its own, only
 * to find faults.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"

namespace fc {

namespace {

int LineOf(const std::string& text, size_t byte) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(byte, text.size()), '\n'));
}

GameObject* FindNamed(const BuiltObjects& objects, const std::string& name) {
  for (const auto& o : objects)
    if (o->name() == name) return o.get();
  return nullptr;
}

// The objects of a list by path and by name, found as a walk of the list finds them
// (Engine::FindByPath, Engine::findObjectNamed) but without the walk: a scene references its
// objects by name, and walking every object for each reference made a large scene's load grow
// with the square of its size. By name, the first of the list; by path, the roots of that name
// in the list's order and, below each, the first child of each name in its parent's order
// (Transform::Find). Objects being destroyed are left out. Made on the first look-up and made
// again when the list has grown since.
class ObjectLookup {
 public:
  // Keeps a reference to the list, not a copy, so the list must outlive the look-up and may still
  // be filling when this is made.
  explicit ObjectLookup(const BuiltObjects& objects) : objects_(objects) {}

  // For "/Garage/Car", `from` is 1 and `slash` is 7: the root's name is "Garage" and the rest is
  // looked up from position 8. A leading slash is optional.
  GameObject* atPath(const std::string& path) {
    refresh();
    const size_t from = !path.empty() && path[0] == '/' ? 1 : 0;
    const size_t slash = path.find('/', from);
    auto roots = roots_.find(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (roots == roots_.end()) return nullptr;
    // Several roots may share a name, so one that lacks the rest of the path gives way to the
    // next.
    for (GameObject* root : roots->second) {
      if (slash == std::string::npos) return root;
      if (GameObject* o = below(*root, path, slash + 1)) return o;
    }
    return nullptr;
  }

  GameObject* named(const std::string& name) {
    refresh();
    auto it = named_.find(name);
    return it == named_.end() ? nullptr : it->second;
  }

 private:
  // Names need only be told apart under one parent, so the key is the pair.
  struct Child {
    const Transform* parent;
    std::string name;
    bool operator==(const Child& other) const { return parent == other.parent && name == other.name; }
  };
  // Both halves go into the hash, so that the many children called "Wheel" under different parents
  // do not all land in one bucket. Where two keys still collide, operator== tells them apart.
  struct ChildHash {
    size_t operator()(const Child& c) const {
      return std::hash<std::string>()(c.name) ^ (std::hash<const void*>()(c.parent) * 0x9e3779b97f4a7c15ull);
    }
  };

  void refresh() {
    // Only the number of objects is compared, so a rename or a change of parent between look-ups
    // does not renew the maps. Names and parents must be settled before the first look-up.
    if (indexed_ && *indexed_ == objects_.size()) return;
    indexed_ = objects_.size();
    roots_.clear();
    named_.clear();
    children_.clear();
    named_.reserve(objects_.size());
    children_.reserve(objects_.size());
    for (const auto& o : objects_) {
      if (o->destroying()) continue;
      // try_emplace leaves an existing entry alone, which is what makes the first object of a name
      // win, here and for the children below.
      named_.try_emplace(o->name(), o.get());
      if (!o->transform().parent()) roots_[o->name()].push_back(o.get());
      for (Transform* c : o->transform().children())
        if (!c->gameObject().destroying()) children_.try_emplace(Child{&o->transform(), c->gameObject().name()}, &c->gameObject());
    }
  }

  // The object at `path` from `start` on, below `root`, as Transform::Find has it.
  GameObject* below(GameObject& root, const std::string& path, size_t start) {
    GameObject* at = &root;
    Child key{nullptr, {}};
    // One step down per name. For "Garage/Car/Wheel" with `start` at 7, the key is Garage's
    // transform with "Car", then Car's transform with "Wheel" from position 11, where no slash is
    // left and the loop breaks. A name that is not found makes `at` null, which ends the walk with
    // no object.
    while (at) {
      const size_t slash = path.find('/', start);
      key.parent = &at->transform();
      key.name.assign(path, start, slash == std::string::npos ? std::string::npos : slash - start);
      auto it = children_.find(key);
      at = it == children_.end() ? nullptr : it->second;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return at;
  }

  const BuiltObjects& objects_;
  // Empty until the first look-up, which sets "never indexed" apart from "indexed an empty list".
  std::optional<size_t> indexed_;  // how many objects the maps hold
  std::unordered_map<std::string, std::vector<GameObject*>> roots_;
  std::unordered_map<std::string, GameObject*> named_;
  std::unordered_map<Child, GameObject*, ChildHash> children_;
};

// A scene's references: the objects kept from the last scene first (the engine holds them),
// then the scene's own; templates are the scene's.
class SceneResolver : public RefResolver {
 public:
  // The scene is held by reference, its object list too, so it must stay in place while the
  // resolver is in use.
  SceneResolver(const Engine& engine, const BuiltScene& scene) : kept_(engine.objects()), own_(scene.objects), scene_(scene) {}
  GameObject* findObject(const std::string& path) override {
    if (GameObject* o = kept_.atPath(path)) return o;
    return own_.atPath(path);
  }
  GameObject* findObjectNamed(const std::string& name) override {
    if (GameObject* o = kept_.named(name)) return o;
    return own_.named(name);
  }
  TemplateRef findTemplate(const std::string& name) override {
    auto it = scene_.templates.find(name);
    return it == scene_.templates.end() ? nullptr : it->second;
  }

 private:
  ObjectLookup kept_, own_;
  const BuiltScene& scene_;
};

// A template copy's references: inside the copy first, then outside it.
class InstanceResolver : public RefResolver {
 public:
  // The copy must hold at least one object. Its first is the root, because buildTree adds a parent
  // ahead of its children.
  InstanceResolver(RefResolver& outside, const BuiltObjects& copy) : outside_(outside), copy_(copy), root_(*copy.front()) {}
  GameObject* findObject(const std::string& path) override {
    const std::string& rootName = root_.name();
    if (path == rootName) return &root_;
    // The slash belongs to the test: with a root called "Car", "Car/Wheel" is looked up inside the
    // copy but "Cart/Wheel" is not. A path that starts with the root's name yet is not found
    // inside still gets its chance outside.
    if (path.rfind(rootName + "/", 0) == 0) {
      Transform* t = root_.transform().Find(path.substr(rootName.size() + 1));
      if (t) return &t->gameObject();
    }
    return outside_.findObject(path);
  }
  GameObject* findObjectNamed(const std::string& name) override {
    if (GameObject* o = FindNamed(copy_, name)) return o;
    return outside_.findObjectNamed(name);
  }
  TemplateRef findTemplate(const std::string& name) override { return outside_.findTemplate(name); }

 private:
  RefResolver& outside_;
  const BuiltObjects& copy_;
  GameObject& root_;
};

// Starts from the default RenderSettings and changes only the keys present. An unknown key is
// refused, so a misspelt setting does not silently keep its default.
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
      } else if (key == "fogStartDistance") {
        s.fogStartDistance = FieldCodec<float>::read(value, r);
      } else if (key == "fogEndDistance") {
        s.fogEndDistance = FieldCodec<float>::read(value, r);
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

// Where an object stands in its file, for messages: "scenes/a.json: objects[2].children[0]".
// Each level points to its parent's and the text is written only for a message, so a deep tree
// holds one small record a level, not a longer copy of the text at every level.
struct SceneLoader::Spot {
  // A reference, shared by all the levels below: the string must outlive every Spot made from it.
  // The parents are reached by pointer into the callers' frames, so a Spot is good only during the
  // buildTree call it was made for.
  const std::string& top;  // "scenes/a.json: objects[2]", "scenes/a.json: template Car"
  const Spot* parent = nullptr;
  size_t child = 0;
  int depth = 0;  // children levels above the object
  std::string text() const { return parent ? parent->text() + ".children[" + std::to_string(child) + "]" : top; }
};

Json SceneLoader::ReadFile(const std::string& path) {
  std::string text;
  if (const std::string why = ReadWholeFile(path, kMostSceneBytes, text); !why.empty())
    throw SceneError(path + ": " + why);
  Json scene;
  try {
    scene = ParseJson(text);
  } catch (const Json::parse_error& e) {
    // parse_error is caught ahead of its base Json::exception because it carries the byte offset
    // from which the line is worked out.
    throw SceneError(path + ":" + std::to_string(LineOf(text, e.byte)) + ": malformed JSON (" + e.what() + ")");
  } catch (const Json::exception& e) {  // a number no double holds (1e400), ...
    throw SceneError(path + ": unreadable JSON (" + e.what() + ")");
  } catch (const JsonTooDeep& e) {
    throw SceneError(path + ": " + e.what());
  }
  if (!scene.is_object()) throw SceneError(path + ":1: a scene is a JSON object with \"objects\"");
  return scene;
}

void SceneLoader::Check(const Json& scene, const std::string& source) {
  // Declared first and so destroyed last, after the objects built against it.
  Engine scratch;
  SceneLoader loader(scratch);
  BuiltScene built = loader.Read(scene, source, "");
  SceneResolver sceneRefs(scratch, built);
  // Read only stores templates and never builds them, so a fault inside one shows up only when it
  // is copied. The copies are dropped at once.
  for (const auto& [name, t] : built.templates) loader.Copy(*t, source + ": template " + name, sceneRefs);
}

BuiltScene SceneLoader::Read(const Json& scene, const std::string& source, const std::string& name) {
  if (!scene.is_object()) throw SceneError(source + ": a scene is a JSON object");
  for (const auto& [key, value] : scene.items())
    if (key != "name" && key != "objects" && key != "templates" && key != "environment")
      throw SceneError(source + ": unknown scene key \"" + key + "\"");
  BuiltScene out;
  out.name = name;
  if (scene.contains("name") && !scene["name"].is_string()) throw SceneError(source + ": \"name\" must be a text");
  // The caller's name comes first, then the scene's own, then the file's without folder and
  // extension: "scenes/level.one.json" gives "level.one". With no slash, find_last_of gives npos,
  // and npos + 1 wraps to 0, which keeps the whole of `source`.
  if (out.name.empty()) out.name = scene.value("name", std::string());
  if (out.name.empty()) {
    std::string stem = source.substr(source.find_last_of('/') + 1);
    out.name = stem.substr(0, stem.rfind('.'));
  }
  if (scene.contains("templates")) {
    if (!scene["templates"].is_array()) throw SceneError(source + ": \"templates\" must be a list");
    for (const auto& t : scene["templates"]) {
      if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
        throw SceneError(source + ": every template needs a \"name\"");
      // A later template of the same name replaces the earlier one.
      out.templates[t["name"].get<std::string>()] = std::make_shared<Template>(Template{t["name"], t});
    }
  }
  // Made while `out.objects` is still empty. That works because the look-up indexes the list at
  // the first reference, which comes once the objects are built.
  SceneResolver refs(engine_, out);
  if (scene.contains("environment")) out.environment = ReadEnvironment(scene["environment"], source, refs);
  static const Json kNoObjects = Json::array();
  // Both choices are lvalues, so this refers to the scene's JSON without copying it. The
  // descriptions gathered below point into that JSON, so `scene` must not change until the fields
  // are set.
  const Json& objects = scene.contains("objects") ? scene["objects"] : kNoObjects;
  if (!objects.is_array()) throw SceneError(source + ": \"objects\" must be a list");
  // Build every object first, then set fields, so references can point anywhere in the scene.
  std::vector<const Json*> descriptions;
  // `out.objects` and `descriptions` grow in step, each parent ahead of its children: A with a
  // child B, followed by C, gives A, B, C in both. The second pass relies on it to pair an object
  // with its JSON by index.
  for (size_t i = 0; i < objects.size(); i++) {
    const std::string top = source + ": objects[" + std::to_string(i) + "]";
    buildTree(objects[i], nullptr, Spot{top}, out.objects, descriptions);
  }
  for (size_t k = 0; k < out.objects.size(); k++)
    buildFields(*out.objects[k], *descriptions[k], source + ": " + ObjectPath(out.objects[k].get()), refs);
  return out;
}

// The same two passes for one template. The caller gets ownership of the new objects, root first.
// References look inside the copy before `outside`, so each copy is wired to its own parts.
BuiltObjects SceneLoader::Copy(const Template& t, const std::string& where, RefResolver& outside) {
  BuiltObjects out;
  std::vector<const Json*> descriptions;
  buildTree(t.object, nullptr, Spot{where}, out, descriptions);
  // Needs the finished tree, since its constructor takes the root from the front of the list.
  InstanceResolver refs(outside, out);
  for (size_t k = 0; k < out.size(); k++) buildFields(*out[k], *descriptions[k], where, refs);
  return out;
}

GameObject* SceneLoader::buildTree(const Json& d, Transform* parent, const Spot& where, BuiltObjects& out,
                                   std::vector<const Json*>& descriptions) {
  out.push_back(buildObject(d, parent, where));
  // Taken from the unique_ptr, not kept as a reference into `out`: the vector may move its
  // elements as the children are added, while the object itself stays put.
  GameObject* o = out.back().get();
  descriptions.push_back(&d);
  if (d.contains("children")) {
    const Json& children = d["children"];
    if (!children.is_array()) throw SceneError(where.text() + ": \"children\" must be a list");
    // The top object has depth 0, so kMaxChildDepth levels of children may lie below it. An empty
    // "children" list at the last level is allowed. The limit also bounds this function's
    // recursion.
    if (!children.empty() && where.depth == kMaxChildDepth)
      throw SceneError(where.text() + ": children nested more than " + std::to_string(kMaxChildDepth) + " deep");
    for (size_t c = 0; c < children.size(); c++)
      buildTree(children[c], &o->transform(), Spot{where.top, &where, c, where.depth + 1}, out, descriptions);
  }
  return o;
}

// Makes one object from its own keys, with its components still at their defaults. Component
// fields wait for buildFields, because they may refer to objects that do not exist yet.
std::unique_ptr<GameObject> SceneLoader::buildObject(const Json& d, Transform* parent, const Spot& spot) {
  const std::string where = spot.text();
  if (!d.is_object()) throw SceneError(where + ": an object is a JSON object");
  // A key handled below must also be listed here, or it is refused as unknown.
  static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
  for (const auto& item : d.items()) {
    const std::string& key = item.key();  // named: clang 14 (the web build's) captures no structured binding
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) == std::end(kKeys))
      throw SceneError(where + ": unknown object key \"" + key + "\"");
  }
  // "Object" remains the name when the JSON gives none.
  auto objectPtr = std::make_unique<GameObject>(engine_, "Object");
  GameObject& o = *objectPtr;
  RefResolver& none = engine_;  // an object's own keys hold no references
  // A fault names its key: "objects[0].position: expected [x, y, z]".
  auto read = [&](const char* key, auto set) {
    // Every key is optional: one that is absent leaves what the constructor set.
    if (!d.contains(key)) return;
    try {
      set(d[key]);
    } catch (const FieldError& e) {
      throw SceneError(where + "." + key + ": " + e.what());
    }
  };
  read("name", [&](const Json& v) { o.setName(FieldCodec<std::string>::read(v, none)); });
  read("tag", [&](const Json& v) { o.setTag(FieldCodec<std::string>::read(v, none)); });
  read("layer", [&](const Json& v) {
    const int layer = FieldCodec<int>::read(v, none);
    // Thrown as a FieldError so that `read` adds the place: a layer of 32 in the first object ends
    // as "objects[0].layer: must be 0 to 31".
    if (layer < 0 || layer > 31) throw FieldError("must be 0 to 31");
    o.setLayer(layer);
  });
  read("active", [&](const Json& v) { o.SetActive(FieldCodec<bool>::read(v, none)); });
  read("position", [&](const Json& v) { o.transform().SetLocalPosition(FieldCodec<Vec3>::read(v, none)); });
  read("rotation", [&](const Json& v) { o.transform().SetLocalRotation(FieldCodec<Quat>::read(v, none)); });
  read("scale", [&](const Json& v) { o.transform().SetLocalScale(FieldCodec<Vec3>::read(v, none)); });
  if (d.contains("components")) {
    const Json& comps = d["components"];
    if (!comps.is_object()) throw SceneError(where + ": \"components\" must be an object of component names");
    for (const auto& [type, fields] : comps.items()) {
      const ClassInfo* info = ClassRegistry::find(type);
      // A class without `create` is abstract, so a scene can no more name it than one that is not
      // registered.
      if (!info || !info->create) throw SceneError(where + " (" + o.name() + "): unknown component \"" + type + "\"");
      // A list stands for several components of one type: two entries make two, an empty list
      // none. Anything else, null included, makes one.
      size_t count = fields.is_array() ? fields.size() : 1;
      for (size_t k = 0; k < count; k++) o.AddComponent(info->create());
    }
  }
  // Done last, so a fault in the keys or components above throws before the parent knows of this
  // object.
  if (parent) o.transform().SetParent(parent, false);
  return objectPtr;
}

// Sets the fields of the components that buildObject added. Nothing ties a component to its JSON
// but its position, so both functions must count the entries in the same way.
void SceneLoader::buildFields(GameObject& object, const Json& d, const std::string& where, RefResolver& r) {
  if (!d.contains("components")) return;
  size_t index = 0;
  for (const auto& [type, fieldsList] : d["components"].items()) {
    size_t count = fieldsList.is_array() ? fieldsList.size() : 1;
    // `index` runs on across types: with two entries under "Wheel" and then one "Car", the wheels
    // are components 0 and 1 and the car is 2. It advances in the loop header so that a skipped
    // null entry is counted as well.
    for (size_t k = 0; k < count; k++, index++) {
      const Json& fields = fieldsList.is_array() ? fieldsList[k] : fieldsList;
      Component& c = *object.components()[index];
      // Null leaves the component at its defaults, and its checks are not run.
      if (fields.is_null()) continue;
      if (!fields.is_object()) throw SceneError(where + "." + type + ": fields must be a JSON object");
      const ClassInfo& info = c.classInfo();
      for (const auto& [name, value] : fields.items()) {
        const FieldInfo* f = info.field(name);
        // Handled before the tests on `f`, which would refuse "enabled" in a class that declares
        // no field of that name.
        if (name == "enabled") {
          if (!value.is_boolean()) throw SceneError(where + "." + type + ".enabled: expected true or false");
          c.setEnabled(value.get<bool>());
          continue;
        }
        if (!f) throw SceneError(where + "." + type + ": unknown field \"" + name + "\"");
        if (!f->set) throw SceneError(where + "." + type + "." + name + ": the field is read-only");
        // Tested before the setter runs, so an out-of-range number never reaches the component. A
        // value of the wrong kind passes here and is refused by the codec inside `set`.
        if (std::string outside = f->hints.fault(value); !outside.empty())
          throw SceneError(where + "." + type + "." + name + ": " + outside);
        try {
          f->set(c, value, r);
        } catch (const FieldError& e) {
          throw SceneError(where + "." + type + "." + name + ": " + e.what());
        }
      }
      // Runs for every field that has a check, even one the scene does not mention, as a default
      // may also be at fault. By now all the objects exist, but later components and later objects
      // have not had their fields set, so a check must not count on those values.
      for (const FieldInfo& f : info.fields)
        if (f.check)
          if (std::string fault = f.check(c, r); !fault.empty())
            throw SceneError(where + "." + type + "." + f.name + ": " + fault);
    }
  }
}

}  // namespace fc

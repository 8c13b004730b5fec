/*
 * Turns one scene into a slightly different one: the bytes are parsed, MutateOnce runs until one
 * to three changes have taken hold, and the result is written back as compact JSON. Each change
 * first walks the tree with Collect, which gathers pointers to what can be altered, then fills in
 * values from the edge helpers or from the component classes in Shapes. Those classes are read
 * once, at first use, so they must be registered before the first mutation. Input that is no JSON
 * object, or a result too large for the buffer, goes to libFuzzer's byte mutation instead.
 */
#include "fuzz/SceneMutator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fc::fuzz {

namespace {

using Random = std::minstd_rand;

// A registered component class and a value of each field it can be given: the value a new
// component writes, so that the kind (number, vector, list, reference) is right, and the
// field's declared range.
struct FieldShape {
  std::string name;
  Json value;
  FieldHints hints;
};
struct ComponentShape {
  std::string name;
  std::vector<FieldShape> fields;
};

const std::vector<ComponentShape>& Shapes() {
  // Built on the first call and kept for the life of the process; a class registered later is not
  // seen.
  static const std::vector<ComponentShape> shapes = [] {
    std::vector<ComponentShape> all;
    for (const ClassInfo* info : ClassRegistry::all()) {
      if (!info->create) continue;
      ComponentShape shape{info->name, {}};
      std::unique_ptr<Component> sample = info->create();
      // Walks up the base classes too, so inherited fields are offered under the derived
      // component's name.
      for (const ClassInfo* c = info; c; c = c->base)
        for (const FieldInfo& f : c->fields)
          if (f.set) {
            Json value;
            // A getter may throw on a sample made outside any scene. The field is still kept, with
            // a null value, which EdgeValue answers mostly with strings and references.
            try {
              value = f.get(*sample);
            } catch (...) {
            }
            shape.fields.push_back({f.name, value, f.hints});
          }
      all.push_back(std::move(shape));
    }
    return all;
  }();
  return shapes;
}

template <class T>
const T& Pick(const std::vector<T>& from, Random& random) {
  // The list must not be empty, as the remainder by zero is undefined; callers test the lists that
  // a scene may leave empty. The result refers into the list and lives only as long as it.
  return from[random() % from.size()];
}

Json EdgeNumber(Random& random) {
  // Several sit at or just past the limits of number types: 2147483647 is the largest 32-bit
  // signed integer and 2147483648.0 one more, while 3.5e38 is beyond the largest float.
  static const std::vector<Json> numbers = {0,      -1,         1,           0.5,         -0.0,        255,
                                            256,    65536,      2147483647,  2147483648.0, -2147483649.0,
                                            4294967296.0,       9.3e18,      1.9e19,      3.5e38,      -3.5e38,
                                            1e300,  -1e300,     1e-300,      1e-45,       100000,      1e9};
  return Pick(numbers, random);
}

Json EdgeString(Random& random, const std::vector<std::string>& names) {
  static const std::vector<std::string> strings = {"", " ", "\n", "\t", "\x1b[2J", "template:", "template:T",
                                                   "/", "//", "..", "Canvas/", "a/b/c", "%s%n", std::string(300, 'x'),
                                                   "\xc3\xa9", "\xe2\x82\xac", ":", "A:B.C", "A:B.C:D"};
  switch (random() % 4) {
    case 0:
      return Pick(strings, random);
    case 1:
      if (!names.empty()) return Pick(names, random);
      return "A";
    case 2:
      if (!names.empty()) return "template:" + Pick(names, random);
      return "template:T";
    default: {
      // A bound operation, as a Button's onClick holds.
      const ComponentShape& shape = Pick(Shapes(), random);
      return (names.empty() ? std::string("A") : Pick(names, random)) + ":" + shape.name + ".Op";
    }
  }
}

Json EdgeValue(const Json& like, Random& random, const std::vector<std::string>& names) {
  // One time in five the kind of the old value is ignored, to reach the loader's type checks.
  if (random() % 5 == 0) {
    // Another kind altogether.
    static const std::vector<Json> kinds = {nullptr, true, Json::array(), Json::object(), Json::array({1, 2}),
                                            Json::array({1, 2, 3}), Json::array({1, 2, 3, 4}), "x", 1};
    return Pick(kinds, random);
  }
  if (like.is_number()) {
    if (random() % 2) return EdgeNumber(random);
    double d = like.get<double>();
    static const double factors[] = {-1, 2, 0.5, 10, 1e6, 1e30};
    // Zero times a factor stays zero, so 1 is added then: 0 becomes 1, while 5 with factor 2
    // becomes 10.0. A product too large for a double, such as 1e300 times 1e30, is infinite, and
    // dump writes it as null.
    return d * factors[random() % 6] + (d == 0 ? 1 : 0);
  }
  if (like.is_boolean()) return !like.get<bool>();
  if (like.is_string()) return EdgeString(random, names);
  if (like.is_array()) {
    Json a = like;
    if (!a.empty() && random() % 2) {
      // The new element is derived from a randomly chosen one, not always the one it replaces, so
      // [0, 1, 0] may become [2, 1, 0]. The recursion ends because each level goes one array
      // deeper.
      a[random() % a.size()] = EdgeValue(a[random() % a.size()], random, names);
    } else {
      // The conditional yields a copy, so the array may grow without invalidating the element
      // being appended.
      a.push_back(a.empty() ? EdgeNumber(random) : a[random() % a.size()]);
    }
    return a;
  }
  if (like.is_null()) return EdgeString(random, names);
  return Json::object();
}

// Every node with the key or index it hangs from; `objects` are the game objects (in "objects",
// "children" and "templates") and `components` their "components" objects.
struct Nodes {
  // Pointers into the scene tree, good only until it is changed; MutateOnce therefore collects
  // anew for each change. The names below are copies.
  std::vector<Json*> all;
  std::vector<Json*> objects;
  std::vector<Json*> components;
  std::vector<Json*> lists;  // "objects", "children" and "templates" arrays
  std::vector<std::string> names;
};

void Collect(Json& node, Nodes& nodes, bool isObject) {
  // The root comes first, so this list is never empty and a pick from it needs no test.
  nodes.all.push_back(&node);
  if (isObject && node.is_object()) {
    nodes.objects.push_back(&node);
    if (auto n = node.find("name"); n != node.end() && n->is_string()) nodes.names.push_back(n->get<std::string>());
  }
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      bool list = key == "objects" || key == "children" || key == "templates";
      if (list && it->is_array()) {
        nodes.lists.push_back(&*it);
        nodes.all.push_back(&*it);
        for (Json& child : *it) Collect(child, nodes, true);
        // The list and its children are already recorded; going on would collect them a second
        // time, as plain nodes.
        continue;
      }
      if (key == "components" && it->is_object()) nodes.components.push_back(&*it);
      Collect(*it, nodes, false);
    }
  } else if (node.is_array()) {
    for (Json& item : node) Collect(item, nodes, false);
  }
}

// A declared field's edge: an end of its range or just past one, else any edge value.
Json FieldEdge(const FieldShape& field, Random& random, const std::vector<std::string>& names) {
  const FieldHints& h = field.hints;
  if (!field.value.is_number() || !h.ranged() || random() % 2) return EdgeValue(field.value, random, names);
  // With both ends declared a coin decides; with one, that one is taken. This relies on ranged()
  // meaning that at least one end is set, since the maximum is read whenever the minimum is
  // absent.
  const bool low = h.min && (!h.max || random() % 2);
  const double end = low ? *h.min : *h.max;
  // For a maximum of 100 this is 0.101, giving 100 or 100.101; for a minimum of 0 it is 0.001,
  // giving 0 or -0.001. The added 1 keeps the step above zero when the end is zero.
  const double past = (std::abs(end) + 1) * 1e-3;  // outside by a little, whatever the scale
  return random() % 2 ? end : low ? end - past : end + past;
}

Json NewComponent(const ComponentShape& shape, Random& random, const std::vector<std::string>& names) {
  Json c = Json::object();
  for (const FieldShape& field : shape.fields) {
    // About a quarter of the fields get the default, a quarter an edge value, and half are left
    // out.
    switch (random() % 4) {
      case 0:
        c[field.name] = field.value;
        break;
      case 1:
        c[field.name] = FieldEdge(field, random, names);
        break;
      default:
        break;
    }
  }
  return c;
}

// One change to the scene; false when it found nothing to change.
bool MutateOnce(Json& scene, Random& random) {
  Nodes nodes;
  Collect(scene, nodes, false);
  const std::vector<std::string>& names = nodes.names;
  switch (random() % 9) {
    case 0:
    case 1: {  // an edge value in place of any value
      Json* node = Pick(nodes.all, random);
      // The root must stay an object, or later changes would have nowhere to add their keys.
      if (node == &scene) return false;
      *node = EdgeValue(*node, random, names);
      return true;
    }
    case 2: {  // a component, with some of its fields
      if (nodes.objects.empty()) return false;
      Json& object = *Pick(nodes.objects, random);
      const ComponentShape& shape = Pick(Shapes(), random);
      // Creates "components" if it is absent and replaces a component of the same class. If
      // "components" is, say, a number, the library throws and MutateScene tries another change.
      object["components"][shape.name] = NewComponent(shape, random, names);
      return true;
    }
    case 3: {  // a field of a component already there
      if (nodes.components.empty()) return false;
      Json& components = *Pick(nodes.components, random);
      if (components.empty()) return false;
      // A JSON iterator over an object cannot be advanced with +, so it is stepped by std::next.
      auto it = std::next(components.begin(), random() % components.size());
      for (const ComponentShape& shape : Shapes())
        if (shape.name == it.key() && !shape.fields.empty() && it->is_object()) {
          const FieldShape& field = Pick(shape.fields, random);
          (*it)[field.name] = random() % 2 ? field.value : FieldEdge(field, random, names);
          return true;
        }
      return false;
    }
    case 4: {  // a copy of an object as a child of another, or beside it
      if (nodes.objects.empty()) return false;
      // Copied by value before anything is appended, since the parent may be the same object or
      // lie inside it.
      Json copy = *Pick(nodes.objects, random);
      Json& parent = *Pick(nodes.objects, random);
      if (random() % 3 == 0 && !nodes.lists.empty()) {
        Pick(nodes.lists, random)->push_back(std::move(copy));
      } else {
        parent["children"].push_back(std::move(copy));
      }
      return true;
    }
    case 5: {  // a template, and an object that instantiates it
      Json t = nodes.objects.empty() ? Json{{"name", "T"}} : *Pick(nodes.objects, random);
      // "T" matches the "template:T" that EdgeString can write, so a reference made by another
      // change can find this template. A name taken from the scene may instead give two things the
      // same name.
      std::string name = names.empty() || random() % 2 ? "T" : Pick(names, random);
      t["name"] = name;
      scene["templates"].push_back(t);
      return true;
    }
    case 6: {  // an object key set or changed
      if (nodes.objects.empty()) return false;
      Json& object = *Pick(nodes.objects, random);
      static const std::vector<std::string> keys = {"name", "tag",    "layer",      "active",  "position",
                                                    "rotation", "scale", "components", "children"};
      const std::string& key = Pick(keys, random);
      static const Json vector = Json::array({0, 1, 0});
      // An absent key gets a sample of a fitting kind, so EdgeValue has something to vary: a
      // missing "position" starts from [0, 1, 0] and may come out with one number altered or a
      // fourth appended.
      Json like = object.contains(key) ? object[key]
                  : key == "position" || key == "rotation" || key == "scale" ? vector
                  : key == "layer" ? Json(0)
                  : key == "active" ? Json(true)
                  : key == "components" || key == "children" ? Json::object()
                  : Json("A");
      object[key] = EdgeValue(like, random, names);
      return true;
    }
    case 7: {  // something removed
      Json* node = Pick(nodes.all, random);
      if (node->is_object() && !node->empty()) {
        node->erase(std::next(node->begin(), random() % node->size()));
        return true;
      }
      if (node->is_array() && !node->empty()) {
        node->erase(node->begin() + random() % node->size());
        return true;
      }
      return false;
    }
    default: {  // a new object with a random component
      Json object = {{"name", names.empty() || random() % 2 ? std::string("N") : Pick(names, random)}};
      const ComponentShape& shape = Pick(Shapes(), random);
      object["components"][shape.name] = NewComponent(shape, random, names);
      if (nodes.lists.empty() || random() % 2) {
        scene["objects"].push_back(std::move(object));
      } else {
        Pick(nodes.lists, random)->push_back(std::move(object));
      }
      return true;
    }
  }
}

}  // namespace

size_t MutateScene(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  Random random(seed);
  if (random() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  Json scene = Json::parse(data, data + size, nullptr, false);
  if (scene.is_discarded() || !scene.is_object()) return LLVMFuzzerMutate(data, size, maxSize);
  // Only a change that took hold counts against the one to three wanted. The limit of 20 tries
  // ends the loop on a scene that offers little to change, and whatever was done by then is kept.
  for (int changes = 1 + random() % 3, tries = 0; changes > 0 && tries < 20; tries++) {
    try {
      if (MutateOnce(scene, random)) changes--;
    } catch (const Json::exception&) {
      // A change that does not fit this scene's shape ("children" that is a number).
    }
  }
  // Replaces invalid UTF-8 instead of throwing, because this call is outside the try block above.
  std::string text = scene.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The buffer still holds the original input here, so the byte mutation starts from that and the
  // changed scene is dropped.
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace fc::fuzz
